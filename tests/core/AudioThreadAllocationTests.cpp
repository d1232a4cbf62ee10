// A block must not allocate: the audio thread may not wait on the heap. Counted through the
// replaced operator new (support/AllocationCounter.h) while the test thread processes a block.

#include "support/AllocationCounter.h"
#include "support/RenderFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
int allocationsDuring(RenderFixture& fx, int blocks, int blockLength, bool withNotes)
{
    juce::AudioBuffer<float> buffer(2, blockLength);
    int total = 0;
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        if (withNotes)
        {
            midi.addEvent(juce::MidiMessage::noteOn(1, 36 + (b % 24), static_cast<juce::uint8>(60 + b % 60)),
                          3);
            midi.addEvent(juce::MidiMessage::noteOn(2, 40 + (b % 12), static_cast<juce::uint8>(110)), 50);
            midi.addEvent(juce::MidiMessage::noteOff(1, 36 + (b % 24)), 90);
            if (b % 3 == 0)
                midi.addEvent(juce::MidiMessage::noteOff(2, 40 + (b % 12)), 120);
        }
        const CountAllocationsOnThisThread counting;
        fx.processRaw(buffer, midi);
        total += static_cast<int>(counting.allocations());
    }
    return total;
}

// Everything that could make the block allocate: routings on every source, a drawn LFO shape,
// looping envelopes, both extra sources, tempo-synced delays.
void busyPatch(RenderFixture& fx)
{
    fx.route(0, "filterACutoff", 0.5f);
    fx.route(1, "osc2Pan", -0.4f);
    fx.route(2, "volume", 0.3f);
    fx.route(3, "tune", 0.2f);
    fx.setParam("lfo0_waveform", 7.0f);
    for (int k = 0; k < 16; ++k)
        fx.setParam("lfo0_pt" + juce::String(k) + "_active", 1.0f);
    fx.setParam("lfo1_waveform", 5.0f);
    fx.setParam("env0_loop", 1.0f);
    fx.setParam("env1_loop", 1.0f);
    fx.setParam("osc2Enabled", 1.0f);
    fx.setParam("subEnabled", 1.0f);
    fx.setParam("osc1LatencySync", 1.0f);
    fx.setParam("osc2Latency", 20.0f);
    for (int i = 0; i < 64; ++i)
    {
        fx.setParam("s" + juce::String(i) + "_gate", 1.0f);
        fx.setParam("s" + juce::String(i) + "_slide", i % 2 == 0 ? 1.0f : 0.0f);
    }
}
} // namespace

TEST(AudioThread, BlockProcessingAllocatesNothing)
{
    // The counter itself must see an allocation, or the zeros below would prove nothing.
    {
        const CountAllocationsOnThisThread counting;
        auto probe = std::make_unique<std::vector<int>>(16);
        ASSERT_GT(counting.allocations(), 0u);
    }

    struct Case
    {
        const char* name;
        bool sync, run, hostPlaying;
    };
    for (const auto c :
         { Case { "MIDI", false, false, false }, Case { "free-running sequencer", false, true, false },
           Case { "host-locked sequencer", true, false, true } })
    {
        RenderFixture fx(48000.0, 256);
        busyPatch(fx);
        fx.setParam("seqSync", c.sync ? 1.0f : 0.0f);
        fx.setParam("seqRun", c.run ? 1.0f : 0.0f);
        fx.playHead.hasPosition = true;
        fx.playHead.playing = c.hostPlaying;
        fx.playHead.bpm = 128.0;
        fx.playHead.ppq = 3.3;
        fx.prepare();
        EXPECT_EQ(allocationsDuring(fx, 40, 256, true), 0) << c.name;
    }
}
