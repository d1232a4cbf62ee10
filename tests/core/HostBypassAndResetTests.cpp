// What a host's bypass and resets do to keys, notes and the sequencer: the framework hands the
// bypassed blocks to processBlockBypassed, and a host may send no key release at all meanwhile.
// After any reset the instance renders what a new instance with the same state renders.

#include "support/HostBlocks.h"
#include "support/ProcessorHelpers.h"
#include "support/RenderFixture.h"
#include "support/TestPatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace render_measure;

namespace
{
int samples(double seconds)
{
    return static_cast<int>(seconds * 44100.0);
}

// The level of note 43 held for 0.3 s: the instrument's answer to the next key after a scenario.
float nextNoteLevel(RenderFixture& fx)
{
    fx.noteOn(43, 90);
    const auto out = fx.render(samples(0.3));
    fx.noteOff(43);
    fx.render(512);
    return rms(out, 0);
}

float largestStep(const juce::AudioBuffer<float>& b, int from, int to)
{
    float largest = 0.0f;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = std::max(from, 1); i < to; ++i)
            largest = std::max(largest, std::abs(b.getSample(ch, i) - b.getSample(ch, i - 1)));
    return largest;
}
} // namespace

// Whatever happened to a key across a bypass or a reset, the next key starts a note as on a fresh
// instance, and no key is left held.
TEST(HostBypassAndReset, TheNextNoteSoundsAsOnAFreshInstanceAndNoKeyStaysHeld)
{
    float freshLevel = 0.0f;
    {
        RenderFixture fresh;
        fresh.prepare();
        freshLevel = nextNoteLevel(fresh);
        ASSERT_GT(freshLevel, 0.02f);
    }

    struct Case
    {
        const char* what;
        std::function<void(RenderFixture&)> scenario;
    };
    const Case cases[] {
        { "a key released during a bypass",
          [](RenderFixture& fx) {
              fx.noteOn(36);
              fx.render(samples(0.3));
              fx.bypassed = true;
              fx.render(samples(0.1));
              fx.noteOff(36);
              fx.render(samples(0.2));
              fx.bypassed = false;
              fx.render(samples(0.1));
          } },
        { "a key pressed during a bypass and released after it",
          [](RenderFixture& fx) {
              fx.bypassed = true;
              fx.render(samples(0.1));
              fx.noteOn(36);
              fx.render(samples(0.2));
              fx.bypassed = false;
              fx.render(samples(0.1));
              fx.noteOff(36);
              fx.render(samples(0.1));
          } },
        { "a key held across a bypass and released after it",
          [](RenderFixture& fx) {
              fx.noteOn(36);
              fx.render(samples(0.3));
              fx.bypassed = true;
              fx.render(samples(0.2));
              fx.bypassed = false;
              fx.render(samples(0.1));
              fx.noteOff(36);
              fx.render(samples(0.1));
          } },
        { "a reset with a key held",
          [](RenderFixture& fx) {
              fx.noteOn(36);
              fx.render(samples(0.3));
              fx.proc().reset();
              fx.render(samples(0.2));
          } },
        { "resources released and prepared again with a key held",
          [](RenderFixture& fx) {
              fx.noteOn(36);
              fx.render(samples(0.3));
              fx.proc().releaseResources();
              fx.prepare();
              fx.render(samples(0.2));
          } },
        { "prepared again with a key held",
          [](RenderFixture& fx) {
              fx.noteOn(36);
              fx.render(samples(0.3));
              fx.prepare();
              fx.render(samples(0.2));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        RenderFixture fx;
        fx.prepare();
        c.scenario(fx);
        EXPECT_TRUE(fx.proc().heldNotes.empty());

        const float level = nextNoteLevel(fx);
        EXPECT_GT(level, 0.8f * freshLevel);
        EXPECT_LT(level, 1.25f * freshLevel);
        EXPECT_TRUE(fx.proc().heldNotes.empty());
    }
}

// The sequencer plays into a bypass and the host's transport stops during it: once the bypass
// ends, nothing sounds that would not have sounded without it.
TEST(HostBypassAndReset, ASequencerNoteCaughtByABypassDoesNotSoundAfterIt)
{
    const auto run = [](bool withBypass) {
        RenderFixture fx;
        for (int i = 0; i < 16; ++i)
            test_patches::setStep(fx, i, i % 5, 0, true);
        fx.setParam("patternLength", 16.0f);
        fx.setParam("seqSync", 1.0f);
        fx.playHead.hasPosition = true;
        fx.playHead.bpm = 120.0;
        fx.prepare();

        const int block = fx.blockSize();
        juce::AudioBuffer<float> out(2, samples(3.4));
        juce::AudioBuffer<float> buffer(2, block);
        for (int start = 0; start + block <= out.getNumSamples(); start += block)
        {
            const double t = start / 44100.0;
            fx.playHead.playing = t < 1.2;
            fx.playHead.ppq = t * 2.0;
            juce::MidiBuffer midi;
            if (withBypass && t >= 1.05 && t < 2.0)
                fx.proc().processBlockBypassed(buffer, midi);
            else
                fx.processRaw(buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom(ch, start, buffer, ch, 0, block);
        }
        return out;
    };

    const auto plain = run(false);
    const auto bypassed = run(true);
    ASSERT_GT(rms(plain, 0, 0, samples(1.0)), 0.02f);
    EXPECT_LE(rms(bypassed, 0, samples(2.0), samples(3.4)),
              rms(plain, 0, samples(2.0), samples(3.4)) + 1.0e-6f);
}

// Switching the bypass on and off while a note sounds fades instead of cutting: no step at either
// edge is larger than the note's own steps just before.
TEST(HostBypassAndReset, SwitchingTheBypassWhileANoteSoundsDoesNotClick)
{
    for (const int bypassLength : { 64, 512, samples(0.2) })
    {
        SCOPED_TRACE(bypassLength);
        RenderFixture fx(44100.0, 64);
        fx.prepare();
        fx.noteOn(36, 110);
        const auto before = fx.render(samples(0.15));
        fx.bypassed = true;
        const auto during = fx.render(bypassLength);
        fx.bypassed = false;
        const auto after = fx.render(samples(0.05));

        const float noteSteps = largestStep(before, samples(0.1), before.getNumSamples());
        ASSERT_GT(noteSteps, 0.01f);
        const float onEdge =
            std::max(std::abs(during.getSample(0, 0) - before.getSample(0, before.getNumSamples() - 1)),
                     largestStep(during, 0, during.getNumSamples()));
        const float offEdge =
            std::max(std::abs(after.getSample(0, 0) - during.getSample(0, bypassLength - 1)),
                     largestStep(after, 0, samples(0.01)));
        EXPECT_LE(onEdge, noteSteps);
        EXPECT_LE(offEdge, noteSteps);
    }
}

namespace
{
constexpr double afreshRate = 48000.0;

// A patch with everything that runs on by itself: free LFOs (one drawing random values from its
// own generator), a looping envelope, synced delays fed by running oscillators, the filters'
// drift; played from MIDI, from its own sequencer, or from the sequencer locked to a playing host.
struct AfreshPatch
{
    const char* what;
    std::function<void(RenderFixture&)> setUp;
    bool hostPlays = false;
};

const std::vector<AfreshPatch>& afreshPatches()
{
    static const std::vector<AfreshPatch> list {
        { "the moving patch from MIDI", test_patches::setUpMovingPatch },
        { "the moving patch from its sequencer", test_patches::setUpSequencerGaps },
        { "a factory preset locked to the playing host, with a random ramp on osc 2's level",
          [](RenderFixture& fx) {
              fx.proc().applyPreset(fx.proc().factoryPresets[10]);
              fx.setParam(ParamIDs::seqSync, 1.0f);
              fx.setParam(ParamIdBuilder::lfo(1, "_waveform"), 6.0f);
              fx.setParam(ParamIdBuilder::lfo(1, "_sync"), 0.0f);
              fx.setParam(ParamIdBuilder::lfo(1, "_rateHz"), 9.0f);
              fx.route(1, ParamIDs::osc2Level, 0.8f);
              for (auto& lfo : fx.proc().lfos)
                  lfo.seedRandom(4321);
              fx.playHead.hasPosition = true;
              fx.playHead.bpm = 120.0;
              fx.playHead.ppq = 0.0;
          },
          true },
    };
    return list;
}

// Notes held into what follows, at a block size of their own, and then a reset of some kind.
struct History
{
    const char* what;
    std::function<void(RenderFixture&)> playAndReset;
};

std::vector<int> blocksOf(int length, int total)
{
    return host_blocks::of(length, total);
}

// Plays a passage with two notes, the second still held at its end, the host's transport playing
// from a position of its own when the patch follows it.
void playNotesAndHold(RenderFixture& fx, int blockLength, int total)
{
    fx.noteOn(40, 120, 30);
    fx.noteOff(40, total / 3);
    fx.noteOn(47, 90, total / 2);
    fx.playHead.playing = fx.playHead.hasPosition;
    fx.playHead.ppq = 7.3;
    fx.render(blocksOf(blockLength, total));
    fx.playHead.playing = false;
}

const std::vector<History>& histories()
{
    static const std::vector<History> list {
        { "silence in blocks of 64, then prepared again",
          [](RenderFixture& fx) {
              fx.render(blocksOf(64, 30011));
              fx.prepare();
          } },
        { "notes in blocks of 512, a key still held, then the host's reset",
          [](RenderFixture& fx) {
              playNotesAndHold(fx, 512, 70000);
              fx.proc().reset();
          } },
        { "notes in changing blocks, then resources released and prepared again",
          [](RenderFixture& fx) {
              playNotesAndHold(fx, host_blocks::changing, 123457);
              fx.proc().releaseResources();
              fx.prepare();
          } },
        { "notes in blocks of 7, then a bypass long enough to fade out, and its end",
          [](RenderFixture& fx) {
              playNotesAndHold(fx, 7, 20000);
              fx.bypassed = true;
              fx.render(blocksOf(100, 3000));
              fx.bypassed = false;
          } },
    };
    return list;
}

// What follows a reset, the same for every history: notes from MIDI (the sequencer patches play
// their own), the host's transport playing from the song start for the patch that follows it.
juce::AudioBuffer<float> renderAfterwards(RenderFixture& fx, bool hostPlays)
{
    test_patches::playNotesAroundASilence(fx);
    if (hostPlays)
    {
        fx.playHead.playing = true;
        fx.playHead.ppq = 0.0;
    }
    return fx.render(blocksOf(256, 72000));
}

} // namespace

// The same state after different histories and a reset renders, sample for sample, what a new
// instance with that state renders (given the state as a host restores it, or parameter by
// parameter): nothing the instance played before leaves a trace.
TEST(HostBypassAndReset, AfterAResetTheInstanceRendersAsANewOneWithTheSameState)
{
    for (const auto& patch : afreshPatches())
    {
        SCOPED_TRACE(patch.what);
        RenderFixture byParameters(afreshRate, 512);
        patch.setUp(byParameters);
        const auto state = testing_support::saveState(byParameters.proc());
        const juce::int64 seeds[2] { byParameters.proc().lfos[0].random.getSeed(),
                                     byParameters.proc().lfos[1].random.getSeed() };
        byParameters.prepare();
        const auto fresh = renderAfterwards(byParameters, patch.hostPlays);
        ASSERT_GT(fresh.getMagnitude(0, 0, fresh.getNumSamples()), 0.05f);
        {
            RenderFixture restored(afreshRate, 512);
            testing_support::restoreState(restored.proc(), state);
            restored.playHead = byParameters.playHead;
            for (size_t n = 0; n < 2; ++n)
                restored.proc().lfos[n].seedRandom(seeds[n]);
            restored.prepare();
            ASSERT_EQ(largestDifference(fresh, renderAfterwards(restored, patch.hostPlays)), 0.0f);
        }

        for (const auto& history : histories())
        {
            SCOPED_TRACE(history.what);
            RenderFixture fx(afreshRate, 512);
            patch.setUp(fx);
            fx.prepare();
            history.playAndReset(fx);
            EXPECT_EQ(largestDifference(fresh, renderAfterwards(fx, patch.hostPlays)), 0.0f);
        }
    }
}
