// The routing list from the audio thread's side while other threads edit it: a block never waits
// for them, allocates nothing, and hears their edits within two blocks.

#include "support/AllocationCounter.h"
#include "support/LockHolder.h"
#include "support/ProcessorHelpers.h"
#include "support/RenderFixture.h"
#include "support/TestPatches.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

using namespace render_measure;

namespace
{
constexpr int blockLength = 512;

// A sine with LFO 1 free at 5 Hz: a routing from LFO 1 to the volume is a strong tremolo.
void tremoloReady(RenderFixture& fx)
{
    test_patches::longDrySine(fx);
    fx.setParam("volume", 0.25f);
    fx.setParam("lfo0_sync", 0.0f);
    fx.setParam("lfo0_rateHz", 5.0f);
}

juce::AudioBuffer<float> block(RenderFixture& fx)
{
    juce::AudioBuffer<float> buffer(2, blockLength);
    juce::MidiBuffer midi;
    fx.processRaw(buffer, midi);
    return buffer;
}

} // namespace

// Another thread holds the list's lock until let go and edits it as it lets go: every block
// meanwhile runs to its end without it (the holder is still waiting to be let go when they are
// done), plays on exactly as a twin without the holder, and the edit is heard within two blocks.
// The holder gives up only after a minute, far beyond what the blocks take in a sanitizer build
// on a busy machine: only a block that waits for the lock keeps it that long.
TEST(RoutingListThreads, ABlockNeverWaitsForAnotherThreadHoldingTheLock)
{
    RenderFixture held, twin;
    for (auto* fx : { &held, &twin })
    {
        tremoloReady(*fx);
        fx->prepare(44100.0, blockLength);
        fx->noteOn(45);
        fx->render(4 * blockLength);
    }

    double slowestMs = 0.0;
    {
        LockHolder holder(held.proc().modMatrix.lock, 60000,
                          [&held] { held.proc().modMatrix.toggleRouting(0, "volume", 1.0f); });
        for (int b = 0; b < 20; ++b)
        {
            const auto start = std::chrono::steady_clock::now();
            const auto out = block(held);
            slowestMs = std::max(
                slowestMs,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            EXPECT_TRUE(allFinite(out));
            EXPECT_EQ(largestDifference(out, block(twin)), 0.0f) << "block " << b;
        }
        EXPECT_TRUE(holder.release()) << "a block waited for the routing list's lock";
    }
    std::cout << "slowest block while the lock was held: " << slowestMs << " ms\n";

    float heard = 0.0f;
    for (int b = 0; b < 2; ++b)
        heard = std::max(heard, largestDifference(block(held), block(twin)));
    EXPECT_GT(heard, 0.0f) << "the edit made under the lock is not heard within two blocks";
}

// Everything that edits the list at once, for a while: knob edits and presets on this thread, state
// restores on another, route parameters moved between blocks on the audio thread as a host's
// automation moves them. The blocks allocate nothing and stay finite; ThreadSanitizer watches the
// rest.
TEST(RoutingListThreads, ConcurrentEditsLeaveTheBlocksFiniteAndFreeOfAllocations)
{
    RenderFixture fx;
    tremoloReady(fx);
    fx.prepare(44100.0, blockLength);
    auto& processor = fx.proc();

    juce::MemoryBlock project;
    {
        QuarvoAudioProcessor other;
        other.setParamNormalized(ParamIdBuilder::modRouteTarget(2), 3.0f);
        other.setParamNormalized(ParamIdBuilder::modRouteDepth(2), -0.7f);
        project = testing_support::saveState(other);
    }

    std::atomic<bool> stop { false };
    std::atomic<size_t> blockAllocations { 0 };
    std::atomic<bool> allFiniteSoFar { true };
    std::atomic<int> blocks { 0 };

    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, blockLength);
        auto* target = processor.parameters.getParameter(ParamIdBuilder::modRouteTarget(0));
        auto* depth = processor.parameters.getParameter(ParamIdBuilder::modRouteDepth(0));
        for (int b = 0; !stop.load(); ++b)
        {
            // Automation arrives on the audio thread before the block, as the plug-in client
            // delivers it.
            target->setValueNotifyingHost(static_cast<float>(b % 30) / 29.0f);
            depth->setValueNotifyingHost(static_cast<float>(b % 7) / 6.0f);
            juce::MidiBuffer midi;
            if (b % 40 == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, 40 + b % 12, static_cast<juce::uint8>(100)), 0);
            {
                const CountAllocationsOnThisThread counting;
                processor.processBlock(buffer, midi);
                blockAllocations += counting.allocations();
            }
            if (!allFinite(buffer))
                allFiniteSoFar = false;
            ++blocks;
        }
    });

    std::thread restorer([&] {
        while (!stop.load())
        {
            testing_support::restoreState(processor, project);
            std::this_thread::yield();
        }
    });

    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    for (int i = 0; std::chrono::steady_clock::now() < until; ++i)
    {
        auto& matrix = processor.modMatrix;
        matrix.toggleRouting(1, "filterACutoff", 0.3f);
        matrix.setRoutingDepth(1, "filterACutoff", -0.5f);
        matrix.toggleRouting(3, "osc1Pan", 0.4f);
        matrix.removeRouting(1, "filterACutoff");
        matrix.getRoutingsFor("osc1Pan");
        matrix.getRevision();
        if (i % 25 == 0)
            processor.applyPreset(
                processor.factoryPresets[static_cast<size_t>(i / 25) % processor.factoryPresets.size()]);
    }
    stop = true;
    audio.join();
    restorer.join();

    EXPECT_GT(blocks.load(), 10);
    EXPECT_EQ(blockAllocations.load(), 0u);
    EXPECT_TRUE(allFiniteSoFar.load());
}
