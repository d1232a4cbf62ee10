// The same patch sounds the same at every host block size: the modulation runs on the instance's
// own grid of samples, not on the host's blocks. Each case renders one second through the whole
// processor at blocks of 1 sample (the reference), 7, 64, 512, 2048 and 8192 samples and in blocks
// that change from one to the next, and compares every sample of both channels.
// - The host's transport stopped or absent: bit for bit.
// - The host playing, the sequencer and an LFO locked to it: within float rounding of the host's
//   positions (-100 dBFS).

#include "support/HostBlocks.h"
#include "support/RenderFixture.h"
#include "support/TestPatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <vector>

using render_measure::largestDifference;
using test_patches::freeLfo;
using test_patches::loopingEnvelope;
using test_patches::setStep;

namespace
{
constexpr double rate = 48000.0;
constexpr int length = 48000;

// Both oscillators and the sub through both filters and dry, long notes, delays: every part of the
// voice that a modulated setting reaches.
void soundingPatch(RenderFixture& fx)
{
    fx.setParam(ParamIDs::osc2Enabled, 1.0f);
    fx.setParam(ParamIDs::osc2Waveform, 1.0f);
    fx.setParam(ParamIDs::osc2Route, 2.0f);
    fx.setParam(ParamIDs::subEnabled, 1.0f);
    fx.setParam(ParamIDs::subRoute, 0.0f);
    fx.setParam(ParamIDs::decay, 0.6f);
    fx.setParam(ParamIDs::osc1Decay, 0.8f);
    fx.setParam(ParamIDs::osc2Decay, 0.5f);
    fx.setParam(ParamIDs::filterAResonance, 0.6f);
    fx.setParam(ParamIDs::filterBDrive, 0.5f);
    fx.setParam("osc1Latency", 12.0f);
}

void hostLockedLfo(RenderFixture& fx, int lfo, int waveform, int syncRate)
{
    fx.setParam(ParamIdBuilder::lfo(lfo, "_sync"), 1.0f);
    fx.setParam(ParamIdBuilder::lfo(lfo, "_waveform"), static_cast<float>(waveform));
    fx.setParam(ParamIdBuilder::lfo(lfo, "_syncRate"), static_cast<float>(syncRate));
}

// The sequencer locked to a host that plays at 120 bpm from `start` (quarter notes): sixteen 1/16
// steps with gaps and slides.
void hostLockedSequencer(RenderFixture& fx, double start)
{
    fx.setParam(ParamIDs::seqSync, 1.0f);
    fx.setParam("seqRate", 1.0f);
    fx.setParam("patternLength", 16.0f);
    for (int i = 0; i < 16; ++i)
        setStep(fx, i, (i * 5) % 12, i % 3 - 1, i % 4 != 3, i % 5 == 0, i % 2 == 0);
    fx.playHead.hasPosition = true;
    fx.playHead.playing = true;
    fx.playHead.bpm = 120.0;
    fx.playHead.ppq = start;
}

struct Case
{
    const char* what;
    std::function<void(RenderFixture&)> modulation;
    bool hostPlays = false;
};

const std::vector<Case>& cases()
{
    namespace P = ParamIDs;
    static const std::vector<Case> list {
        { "LFO 1 free at 4.8 Hz on filter A's cutoff (smoothed)",
          [](RenderFixture& fx) {
              freeLfo(fx, 0, 0, 4.8f);
              fx.route(0, P::filterACutoff, 1.0f);
          } },
        { "LFO 1 free at 4.8 Hz on osc 1's level (not smoothed)",
          [](RenderFixture& fx) {
              freeLfo(fx, 0, 0, 4.8f);
              fx.route(0, P::osc1Level, 1.0f);
          } },
        { "LFO 1 free on the tune, depth 0.8",
          [](RenderFixture& fx) {
              freeLfo(fx, 0, 2, 3.1f);
              fx.route(0, P::tune, 0.8f);
          } },
        { "LFO 2 sample and hold at 7 Hz on osc 2's detune, retriggered by the notes",
          [](RenderFixture& fx) {
              freeLfo(fx, 1, 5, 7.0f);
              fx.route(1, P::osc2Detune, 0.6f);
          } },
        { "envelope 1 looping on osc 2's level",
          [](RenderFixture& fx) {
              loopingEnvelope(fx, 0);
              fx.route(2, P::osc2Level, 1.0f);
          } },
        { "envelope 2 from the notes on the main envelope's decay",
          [](RenderFixture& fx) { fx.route(3, P::decay, -0.7f); } },
        { "all four sources on slide, limiter threshold, osc 1's pan and the accent",
          [](RenderFixture& fx) {
              freeLfo(fx, 0, 1, 2.3f);
              freeLfo(fx, 1, 6, 5.5f);
              loopingEnvelope(fx, 0);
              fx.route(0, P::slideTime, 1.0f);
              fx.route(1, P::limiterThreshold, -0.8f);
              fx.route(2, P::osc1Pan, 0.9f);
              fx.route(3, P::accent, 0.7f);
          } },
        // From 0.5 quarter notes at 120 bpm a cycle of 1/8 ends on the grid point at sample 24000,
        // where the host's position plus the point's offset comes out a hair short of 1.5 in blocks
        // of 512 or 8192: the saw must not fall to the other side of its jump there.
        { "LFO 1 locked to the playing host, a saw at 1/8, on filter A's cutoff",
          [](RenderFixture& fx) {
              hostLockedSequencer(fx, 0.5);
              hostLockedLfo(fx, 0, 2, 8);
              fx.route(0, P::filterACutoff, 1.0f);
          },
          true },
        { "LFO 2 locked to the playing host, sample and hold at 1/8, on the tune and osc 1's level",
          [](RenderFixture& fx) {
              hostLockedSequencer(fx, 0.0);
              hostLockedLfo(fx, 1, 5, 8);
              fx.route(1, P::tune, 1.0f);
              fx.proc().modMatrix.toggleRouting(1, P::osc1Level, -0.5f); // as a knob adds it
          },
          true },
    };
    return list;
}

juce::AudioBuffer<float> render(const Case& c, int blockLength, bool routed = true)
{
    RenderFixture fx(rate, 512);
    soundingPatch(fx);
    c.modulation(fx);
    if (!routed)
        for (int source = 0; source < 4; ++source)
            fx.route(source, "None", 0.0f);
    for (auto& lfo : fx.proc().lfos)
        lfo.seedRandom(99);
    fx.prepare();
    test_patches::playNotesAroundASilence(fx);
    return fx.render(host_blocks::of(blockLength, length));
}

} // namespace

TEST(BlockSizeInvariance, AModulatedPatchRendersTheSameAtEveryHostBlockSize)
{
    for (const auto& c : cases())
    {
        SCOPED_TRACE(c.what);
        const auto reference = render(c, 1);
        ASSERT_GT(reference.getMagnitude(0, 0, length), 0.05f);
        // The routings act: without them the patch sounds otherwise.
        ASSERT_GT(largestDifference(reference, render(c, 512, false)), 0.01f);

        for (const int blockLength : { 7, 64, 512, 2048, 8192, host_blocks::changing })
        {
            const float difference = largestDifference(reference, render(c, blockLength));
            const auto name =
                blockLength != host_blocks::changing ? std::to_string(blockLength) : std::string("changing");
            if (c.hostPlays)
                EXPECT_LE(difference, 1.0e-5f) << "blocks of " << name;
            else
                EXPECT_EQ(difference, 0.0f) << "blocks of " << name;
            std::cout << c.what << ", blocks of " << name << ": largest difference " << difference << '\n';
        }
    }
}

namespace
{
// Patches without routings, each played by the same notes: short ones, at many offsets from the
// grid's points and the blocks' edges, with silences between them long enough that the voice falls
// quiet (its silence is then skipped in closed form, whose rounding follows the stretch skipped).
struct Unmodulated
{
    const char* what;
    std::function<void(RenderFixture&)> setUp;
};

const std::vector<Unmodulated>& unmodulatedPatches()
{
    static const std::vector<Unmodulated> list {
        { "the default patch", [](RenderFixture&) {} },
        { "both oscillators, the sub, both filters, a delay", soundingPatch },
        { "a dry sine", test_patches::sineStraightOut },
    };
    return list;
}

juce::AudioBuffer<float> renderNotesAtManyOffsets(const Unmodulated& patch, int blockLength)
{
    RenderFixture fx(rate, 512);
    patch.setUp(fx);
    fx.setParam(ParamIDs::decay, 0.05f);
    fx.prepare();
    constexpr int notes = 24;
    for (int k = 0; k < notes; ++k)
    {
        // Offsets 0, 37, 10, 47, ... from a grid point, and as many from a 512-sample block edge.
        const int at = 200 + k * 7993 + (k * 37) % 64;
        fx.noteOn(40 + k % 12, 100, at);
        fx.noteOff(40 + k % 12, at + 1500 + 97 * k);
    }
    return fx.render(host_blocks::of(blockLength, notes * 7993 + 4000));
}
} // namespace

// Without routings too: the same samples at every block size, whichever sample a note starts on.
TEST(BlockSizeInvariance, AnUnmodulatedPatchRendersTheSameAtEveryHostBlockSize)
{
    for (const auto& patch : unmodulatedPatches())
    {
        SCOPED_TRACE(patch.what);
        const auto reference = renderNotesAtManyOffsets(patch, 1);
        ASSERT_GT(reference.getMagnitude(0, 0, reference.getNumSamples()), 0.05f);
        for (const int blockLength : { 7, 64, 100, 512, 2048, 8192, host_blocks::changing })
        {
            const float difference =
                largestDifference(reference, renderNotesAtManyOffsets(patch, blockLength));
            EXPECT_EQ(difference, 0.0f) << "blocks of " << blockLength;
            std::cout << patch.what << ", blocks of " << blockLength << ": largest difference " << difference
                      << '\n';
        }
    }
}

namespace
{
// A take as a host renders it: the instance has run for a while with the transport stopped (in
// blocks of the take's size, as a host that keeps its instances running does), perhaps after an
// earlier take that stopped elsewhere, then the transport plays from the song start for two
// seconds. Factory preset "Warehouse Groove 64" played by its sequencer and modulated by LFOs
// locked to the host (one of them sample and hold, retriggered by the notes) and an envelope
// started by the notes. Each take's LFOs have generators of their own.
juce::AudioBuffer<float> take(int blockLength, int stoppedBefore, bool afterAnEarlierTake = false)
{
    RenderFixture fx(rate, 512);
    fx.proc().applyPreset(fx.proc().factoryPresets[10]);
    fx.setParam(ParamIDs::seqSync, 1.0f);
    for (int n = 0; n < 2; ++n)
    {
        fx.setParam(ParamIdBuilder::lfo(n, "_sync"), 1.0f);
        fx.setParam(ParamIdBuilder::lfo(n, "_retrigger"), 1.0f);
        fx.setParam(ParamIdBuilder::env(n, "_loop"), 0.0f);
        fx.proc().lfos[static_cast<size_t>(n)].seedRandom(blockLength * 7919 + stoppedBefore + n);
    }
    fx.setParam(ParamIdBuilder::lfo(1, "_waveform"), 5.0f);
    fx.setParam(ParamIdBuilder::lfo(1, "_syncRate"), 8.0f);
    fx.proc().materializeDefaultModRoutings();
    fx.playHead.hasPosition = true;
    fx.playHead.bpm = 120.0;
    fx.prepare();
    if (afterAnEarlierTake)
    {
        fx.playHead.playing = true;
        fx.playHead.ppq = 7.3;
        fx.render(host_blocks::of(blockLength, 30000));
        // The sequencer stops with the transport and leaves its last note to the voice (the
        // modulation envelopes at their sustain); a key released after it ends the note.
        fx.playHead.playing = false;
        fx.noteOff(60, 0);
    }
    fx.playHead.ppq = 0.0;
    fx.render(host_blocks::of(blockLength, stoppedBefore));
    fx.playHead.playing = true;
    return fx.render(host_blocks::of(blockLength, 2 * length));
}
} // namespace

// Whatever the instance ran through before the transport started, and whatever the host's block
// size, a take of synced and note-driven sources renders the same samples: the filters' drift and
// the grid start again where the transport starts, and a locked LFO's values come from the
// position alone. (A new instance's first few milliseconds differ: its filters' cutoffs and
// smoothers settle from where new ones start.) After an earlier take whose sound has died away,
// within rounding: the filters' cutoff smoothing and the limiters' gains come to rest within an
// ulp or two of their targets, where exactly depends on what they came from.
TEST(BlockSizeInvariance, ATakeRendersTheSameWhateverRanBeforeTheTransportStarted)
{
    const auto reference = take(512, 48000);
    ASSERT_GT(reference.getMagnitude(0, 0, reference.getNumSamples()), 0.05f);
    const struct
    {
        int blockLength, stoppedBefore;
        bool afterAnEarlierTake;
        float tolerance;
    } cases[] = { { 64, 62371, false, 0.0f },
                  { 1024, 33792, false, 0.0f },
                  { host_blocks::changing, 20000, false, 0.0f },
                  { 1, 24001, false, 0.0f },
                  { 256, 240000, true, 1.0e-6f } };
    for (const auto& c : cases)
    {
        const float difference =
            largestDifference(reference, take(c.blockLength, c.stoppedBefore, c.afterAnEarlierTake));
        EXPECT_LE(difference, c.tolerance)
            << "blocks of " << c.blockLength << " after " << c.stoppedBefore << " samples"
            << (c.afterAnEarlierTake ? " and an earlier take" : "");
        std::cout << "take in blocks of " << c.blockLength << " after " << c.stoppedBefore << " samples"
                  << (c.afterAnEarlierTake ? " and an earlier take" : "") << ": largest difference "
                  << difference << '\n';
    }
}

// A free-running LFO keeps its time when the transport starts: it stands where it would have
// without the start, at the end of the grid's interval under way.
TEST(BlockSizeInvariance, AFreeLfoKeepsItsPhaseWhenTheTransportStarts)
{
    constexpr float hz = 3.7f;
    constexpr int stopped = 10000, total = 30000;
    RenderFixture fx(rate, 512);
    freeLfo(fx, 0, 0, hz);
    fx.playHead.hasPosition = true;
    fx.prepare();
    fx.render(host_blocks::of(100, stopped));
    fx.playHead.playing = true;
    fx.render(host_blocks::of(100, total - stopped));

    const int interval = fx.proc().modGrid.interval;
    ASSERT_NE(stopped % interval, 0);
    const int lastPoint = stopped + (total - 1 - stopped) / interval * interval;
    const double expected = std::fmod(hz * static_cast<double>(lastPoint + interval) / rate, 1.0);
    EXPECT_NEAR(fx.proc().lfos[0].phase, expected, 1.0e-9);
}
