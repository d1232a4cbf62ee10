// Counts heap allocations made through operator new while a block is processed. Replacing the
// global operator new is program-wide, so it counts only while the test thread asks it to.

#include "support/RenderFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace
{
thread_local bool countAllocations = false;
std::atomic<int> allocationCount { 0 };
} // namespace

void* operator new(std::size_t size)
{
    if (countAllocations)
        allocationCount.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The library's temporary buffers (std::stable_sort) come from the nothrow form; left to the
// sanitizer's own version, they would be freed here by a function that did not allocate them.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (countAllocations)
        allocationCount.fetch_add(1);
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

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
        allocationCount = 0;
        countAllocations = true;
        fx.processRaw(buffer, midi);
        countAllocations = false;
        total += allocationCount.load();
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
    allocationCount = 0;
    countAllocations = true;
    auto probe = std::make_unique<std::vector<int>>(16);
    countAllocations = false;
    ASSERT_GT(allocationCount.load(), 0);
    probe.reset();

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
