/*
 * Checks SequencerClock alone and through SequencerClockRig: how parameter values become settings,
 * steps and pitches, how long free-running steps last with and without swing, how the pattern
 * wraps, what a tempo change does to a playing step, which event each gate, tie and slide
 * combination asks of the voice, when the clock runs, and the reach that stepsStartingWithin
 * reports. Most tests play free-running blocks through the rig and compare the recorded onsets or
 * their gaps. The reach test drives a bare clock so that it can call stepsStartingWithin between
 * beginBlock and the block's advance calls.
 */
#include "engine/SequencerClockTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Kind = SeqEvent::Kind;

// Free-running rig that has played until it holds `count` step starts.
void runUntilHits(SequencerClockRig& rig, std::size_t count, double bpm = 120.0, int blockSize = 480)
{
    // Stops at the first block that brings the count up to `count`. A block can hold more than one
    // step start, so tests that compare exact vectors keep every step longer than the block (at
    // 120 bpm "1/16", 5513 samples against 480) so that exactly `count` hits are recorded.
    while (rig.hits.size() < count)
        rig.freeBlock(blockSize, bpm);
}

// The distance between consecutive onsets: n hits give n - 1 gaps, and zero or one hit gives an
// empty vector.
std::vector<std::int64_t> gaps(const SequencerClockRig& rig)
{
    std::vector<std::int64_t> result;
    for (std::size_t i = 1; i < rig.hits.size(); ++i)
        result.push_back(rig.hits[i].sample - rig.hits[i - 1].sample);
    return result;
}
} // namespace

TEST(SequencerClock, FreshClockStandsAtNoStepUntilItsFirstRun)
{
    SequencerClock clock;
    const SeqStep steps[seqStepCount] {}; // default steps are rests
    clock.updateSettings(1.0f, 0.0f, 64.0f, 120.0);
    EXPECT_FALSE(clock.running.load());
    EXPECT_EQ(clock.currentStep.load(), -1);

    SeqBlockInput input;
    input.numSamples = 64;
    EXPECT_FALSE(clock.beginBlock(input).running);
    EXPECT_EQ(clock.currentStep.load(), -1);

    // Unprepared, the clock counts at 44.1 kHz: "1/16" at 120 bpm is 5512.5 samples.
    input.runSwitch = true;
    const auto start = clock.beginBlock(input);
    EXPECT_TRUE(start.running);
    EXPECT_TRUE(start.started);
    // Step 0 is a default rest, so the first advance after the start reports its noteEnd rather
    // than nothing.
    const auto first = clock.advance(steps, 0);
    EXPECT_EQ(first.kind, SeqEvent::Kind::noteEnd);
    EXPECT_EQ(first.step, 0);
    EXPECT_FALSE(clock.lastStepSlide);
    // Counting starts at 1 for the advance above, so `samples` ends as the number of samples step
    // 0 lasted; the tolerance of 0.5 accepts 5512 or 5513.
    int samples = 1;
    while (clock.advance(steps, 0).kind == SeqEvent::Kind::none)
        ++samples;
    EXPECT_NEAR(samples, 5512.5, 0.5);
    EXPECT_EQ(clock.currentStep.load(), 1);
}

TEST(SequencerClock, SettingsFromParameterValues)
{
    SequencerClock clock;
    struct Case
    {
        float rate;
        float swing;
        float length;
        int stepsPerBeat;
        float swingOut;
        int lengthOut;
    };
    // The rate is not rounded: 1.9 still gives 4 steps per beat, and 2 and 5 both give 8. Swing is
    // clamped to 0..1, and the length is truncated (12.9 gives 12) and clamped to 1..64.
    const Case cases[] {
        { 0.0f, 0.5f, 16.0f, 2, 0.5f, 16 }, { 1.0f, -0.5f, 12.9f, 4, 0.0f, 12 },
        { 2.0f, 2.0f, 0.0f, 8, 1.0f, 1 },   { 5.0f, 1.0f, 70.0f, 8, 1.0f, 64 },
        { 1.9f, 0.25f, 1.0f, 4, 0.25f, 1 },
    };
    for (const auto& c : cases)
    {
        clock.updateSettings(c.rate, c.swing, c.length, 120.0);
        EXPECT_EQ(clock.stepsPerBeat, c.stepsPerBeat) << c.rate;
        EXPECT_EQ(clock.swing, c.swingOut) << c.swing;
        EXPECT_EQ(clock.patternLength, c.lengthOut) << c.length;
        // At 120 bpm, samplesPerStep = 44100 / (2 * stepsPerBeat); with 4 steps per beat that is
        // 5512.5.
        EXPECT_DOUBLE_EQ(clock.samplesPerStep, 44100.0 / (2.0 * c.stepsPerBeat));
    }

    // A tempo of 0 gives 1000-second steps instead of a division by zero.
    clock.updateSettings(1.0f, 0.0f, 64.0f, 0.0);
    EXPECT_DOUBLE_EQ(clock.samplesPerStep, 44100.0 / 0.001);

    // The sample rate is taken at preparation; a non-positive step duration is repaired there.
    clock.updateSettings(1.0f, 0.0f, 64.0f, 120.0);
    clock.stepDuration = 0.0;
    clock.prepare(48000.0);
    // 120 bpm at 48 kHz with 4 steps per beat: 48000 / 8 = 6000, and the zeroed stepDuration takes
    // that value.
    EXPECT_DOUBLE_EQ(clock.samplesPerStep, 6000.0);
    EXPECT_DOUBLE_EQ(clock.stepDuration, 6000.0);
    clock.prepare(96000.0);
    // stepDuration is now positive, so the 96 kHz preparation leaves it at 6000.
    EXPECT_DOUBLE_EQ(clock.stepDuration, 6000.0);
}

TEST(SequencerClock, StepFromParameterValues)
{
    // Arguments in SeqStep's field order: note class, octave, gate, accent, slide, tie. Values are
    // truncated (3.9 gives 3, -1.7 gives -1), and an accent of exactly 0.5 stays off while a gate
    // of 0.6 turns on.
    const auto step = SeqStep::fromRaw(3.9f, -1.7f, 0.6f, 0.5f, 1.0f, 0.0f);
    EXPECT_EQ(step.noteClass, 3);
    EXPECT_EQ(step.octave, -1);
    EXPECT_TRUE(step.gate);
    EXPECT_FALSE(step.accent);
    EXPECT_TRUE(step.slide);
    EXPECT_FALSE(step.tie);
}

TEST(SequencerClock, StepPitch)
{
    struct Case
    {
        int noteClass;
        int octave;
        int tune;
        float hz;
    };
    // The note number is 36 + noteClass + 12 * octave + tune, so class 9 in octave 1 (note 57) and
    // class 9 with a tune of 12 are both 220 Hz.
    const Case cases[] {
        { 0, 0, 0, 65.406f },
        { 9, 1, 0, 220.0f },
        { 9, 0, 12, 220.0f },
        { 0, -2, 0, 16.352f },
        { 11, 2, -1, 440.0f * std::pow(2.0f, (36.0f + 11.0f + 24.0f - 1.0f - 69.0f) / 12.0f) },
    };
    for (const auto& c : cases)
    {
        SeqStep step;
        step.noteClass = c.noteClass;
        step.octave = c.octave;
        EXPECT_NEAR(SequencerClock::stepFrequency(step, c.tune), c.hz, c.hz * 1.0e-4f)
            << c.noteClass << " " << c.octave << " " << c.tune;
    }
}

// Every step lasts the whole number of samples at or above its exact length: ceil, not carried.
TEST(SequencerClock, FreeRunningStepLength)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
        for (const float rate : { 0.0f, 1.0f, 2.0f })
            for (const double bpm : { 120.0, 137.0 })
            {
                SequencerClockRig rig(sampleRate, bpm);
                rig.seqRate = rate;
                rig.gateAll();
                // Two stopped blocks move the rig on to sample 600 with no hits, so the first hit
                // at 600 shows that steps start on the starting block's first sample.
                rig.freeBlock(300, bpm, false);
                rig.freeBlock(300, bpm, false);
                runUntilHits(rig, 6, bpm);

                // The same rate-to-steps mapping that SettingsFromParameterValues checks.
                const int stepsPerBeat = rate == 0.0f ? 2 : (rate == 1.0f ? 4 : 8);
                // For example, 44100 Hz at 120 bpm "1/16" gives ceil(5512.5) = 5513, and 48000 Hz
                // at 137 bpm with 2 steps per beat gives ceil(10510.95) = 10511.
                const auto expected =
                    static_cast<std::int64_t>(std::ceil(sampleRate / (bpm / 60.0 * stepsPerBeat)));
                const auto trace = ::testing::Message()
                                   << sampleRate << " Hz, rate " << rate << ", " << bpm << " bpm";
                EXPECT_EQ(rig.hits.front().sample, 600) << trace; // the first sample of the starting block
                EXPECT_EQ(rig.stepOrder(), (std::vector<int> { 0, 1, 2, 3, 4, 5 })) << trace;
                for (const auto gap : gaps(rig))
                    EXPECT_EQ(gap, expected) << trace;
            }
}

TEST(SequencerClock, SwingLengthensOddSteps)
{
    struct Case
    {
        float swing;
        float length;
        std::vector<std::int64_t> gaps;
    };
    // The gaps alternate 0.7 and 1.3 steps at full swing (ceil(3858.75) = 3859 and ceil(7166.25) =
    // 7167) and 0.85 and 1.15 steps at half swing.
    const Case cases[] {
        { 1.0f, 64.0f, { 3859, 7167, 3859, 7167, 3859 } },
        { 0.5f, 64.0f, { 4686, 6340, 4686, 6340, 4686 } },
        // An odd pattern: the last step and step 0 are both even, so two short steps meet.
        { 0.5f, 3.0f, { 4686, 6340, 4686, 4686, 6340 } },
    };
    for (const auto& c : cases)
    {
        SequencerClockRig rig;
        rig.swing = c.swing;
        rig.patternLength = c.length;
        runUntilHits(rig, 6);
        EXPECT_EQ(gaps(rig), c.gaps) << c.swing << " " << c.length;
    }
}

TEST(SequencerClock, PatternLengthWrap)
{
    // A one-step pattern repeats step 0 at the unswung 5513-sample gap.
    SequencerClockRig single;
    single.patternLength = 1.0f;
    runUntilHits(single, 4);
    EXPECT_EQ(single.stepOrder(), (std::vector<int> { 0, 0, 0, 0 }));
    EXPECT_EQ(gaps(single), (std::vector<std::int64_t> { 5513, 5513, 5513 }));

    // Shortened while step 12 plays: the next advance wraps from 13, it does not restart at 0.
    SequencerClockRig rig;
    rig.patternLength = 16.0f;
    // The block size of 256 is far below a step, so the loop stops in the block where step 12
    // begins.
    while (rig.hits.empty() || rig.hits.back().event.step != 12)
        rig.freeBlock(256);
    // The next index is 13, and 13 wrapped into 8 steps gives 5, so the last four starts are 5, 6,
    // 7, 0.
    rig.patternLength = 8.0f;
    runUntilHits(rig, rig.hits.size() + 4);
    const auto order = rig.stepOrder();
    EXPECT_EQ(std::vector<int>(order.end() - 4, order.end()), (std::vector<int> { 5, 6, 7, 0 }));
}

TEST(SequencerClock, TempoChangeKeepsTheStepPlaying)
{
    SequencerClockRig rig;
    rig.freeBlock(1, 120.0); // step 0 begins at sample 0, 5512.5 samples long
    // The 5513-sample first gap is step 0's 120 bpm length, although every later block runs at 60
    // bpm; from then on steps last the 11025 samples of 60 bpm.
    runUntilHits(rig, 3, 60.0);
    EXPECT_EQ(gaps(rig), (std::vector<std::int64_t> { 5513, 11025 }));
}

// What each step asks of the voice, for short patterns played from a start and once round the loop.
TEST(SequencerClock, GateTieAndSlide)
{
    struct Event
    {
        Kind kind;
        bool legato;
    };
    // Legato distinguishes a glide from a fresh attack; both are noteStart events.
    const Event start { Kind::noteStart, false }, glide { Kind::noteStart, true };
    const Event end { Kind::noteEnd, false }, tie { Kind::tie, false };
    // Bit flags for the cases' step specs: gate, slide, tie, accent.
    enum : int
    {
        G = 1,
        S = 2,
        T = 4,
        A = 8
    };
    struct Case
    {
        const char* name;
        std::vector<int> steps;
        std::vector<Event> expected;
    };
    const Case cases[] {
        { "slide over a tie", { G | S, T, G }, { start, tie, glide } },
        { "empty step breaks the slide", { G | S, 0, G }, { start, end, start } },
        { "tie without gate holds", { G, T }, { start, tie, start, tie } },
        { "tie wins over gate", { G | S, T | G, G }, { start, tie, glide } },
        { "slide chain", { G | S, G | S, G }, { start, glide, glide, start } },
        { "slide reaches round the loop", { G, G | S }, { start, start, glide, start } },
        { "rest then note", { 0, G }, { end, start, end, start } },
    };
    for (const auto& c : cases)
    {
        SequencerClockRig rig;
        // The pattern is exactly the case's steps, so events past its end come from going round
        // the loop, as in "slide reaches round the loop", where step 1's slide makes the repeated
        // step 0 a glide.
        rig.patternLength = static_cast<float>(c.steps.size());
        for (std::size_t i = 0; i < c.steps.size(); ++i)
        {
            rig.steps[i].gate = (c.steps[i] & G) != 0;
            rig.steps[i].slide = (c.steps[i] & S) != 0;
            rig.steps[i].tie = (c.steps[i] & T) != 0;
        }
        runUntilHits(rig, c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
        {
            EXPECT_EQ(rig.hits[i].event.kind, c.expected[i].kind) << c.name << ", event " << i;
            EXPECT_EQ(rig.hits[i].event.legato, c.expected[i].legato) << c.name << ", event " << i;
        }
    }
}

TEST(SequencerClock, NoteStartCarriesPitchAndAccent)
{
    SequencerClockRig rig;
    rig.patternLength = 2.0f;
    rig.tuneOffset = 2;
    // 36 + 9 + 12 + 2 is note 59 and 36 + 0 - 12 + 2 is note 26, both including the tune offset of
    // 2.
    rig.steps[0] = SeqStep { 9, 1, true, true, false, false };
    rig.steps[1] = SeqStep { 0, -1, true, false, false, false };
    runUntilHits(rig, 2);
    EXPECT_TRUE(rig.hits[0].event.accent);
    EXPECT_FALSE(rig.hits[1].event.accent);
    EXPECT_FLOAT_EQ(rig.hits[0].event.frequency, 440.0f * std::pow(2.0f, -10.0f / 12.0f)); // note 59
    EXPECT_FLOAT_EQ(rig.hits[1].event.frequency, 440.0f * std::pow(2.0f, -43.0f / 12.0f)); // note 26
}

TEST(SequencerClock, RunningRuleStartAndStop)
{
    SequencerClockRig rig;
    rig.gateAll();
    for (auto& step : rig.steps)
        step.slide = true;

    // With sync on the run switch plays no part, with sync off the host's transport plays none.
    SeqBlockInput input;
    input.synced = true;
    input.runSwitch = true;
    input.numSamples = 64;
    // Sync is on but the host is not playing, so the run switch alone does not start the clock.
    EXPECT_FALSE(rig.block(input, 120.0).running);
    input.synced = false;
    input.runSwitch = false;
    input.hostPlaying = true;
    EXPECT_FALSE(rig.block(input, 120.0).running);
    EXPECT_TRUE(rig.hits.empty());

    // Step 0 begins at sample 0 and step 1 at 5513, both within this 6000-sample block, which is
    // why the current step reads 1.
    const auto first = rig.freeBlock(6000);
    EXPECT_TRUE(first.running);
    EXPECT_TRUE(first.started);
    // `started` is set only on the block where the clock begins running.
    EXPECT_FALSE(rig.freeBlock(64).started);
    EXPECT_TRUE(rig.clock.running.load());
    EXPECT_EQ(rig.clock.currentStep.load(), 1);

    // A stop keeps the step on display and sends nothing.
    const auto hitsBefore = rig.hits.size();
    // The rig calls advance only while running, so none of the 20000 stopped samples can record a
    // hit.
    EXPECT_FALSE(rig.freeBlock(20000, 120.0, false).running);
    EXPECT_FALSE(rig.clock.running.load());
    EXPECT_EQ(rig.clock.currentStep.load(), 1);
    EXPECT_EQ(rig.hits.size(), hitsBefore);

    // A start shows no step until its first sample, then plays step 0 fresh although the step
    // before the stop had slide.
    EXPECT_TRUE(rig.freeBlock(0).started);
    EXPECT_EQ(rig.clock.currentStep.load(), -1);
    rig.freeBlock(10);
    EXPECT_EQ(rig.hits.back().event.step, 0);
    EXPECT_EQ(rig.hits.back().sample, rig.now - 10);
    EXPECT_FALSE(rig.hits.back().event.legato);
}

// The processor copies only the steps the clock names at a block's start; every step the block
// then starts must be among them, whatever the rate, swing, pattern, tempo changes, block sizes and
// host jumps.
TEST(SequencerClockReach, EveryStepABlockStartsIsNamedAtItsStart)
{
    struct Case
    {
        const char* name;
        float rate;
        float swing;
        float length;
        std::vector<double> tempi;
        std::vector<int> blocks;
        bool followsHost;
    };
    const Case cases[] {
        { "free 1/16", 1.0f, 0.0f, 64.0f, { 120.0 }, { 512 }, false },
        { "free 1/32 full swing, tiny blocks", 2.0f, 1.0f, 64.0f, { 300.0 }, { 1, 3, 32 }, false },
        { "free 1/32 fast, long blocks", 2.0f, 1.0f, 16.0f, { 999.0 }, { 4096, 333 }, false },
        { "free tempo jumps", 1.0f, 0.5f, 7.0f, { 60.0, 300.0, 121.0 }, { 64, 700 }, false },
        { "free one-step pattern", 2.0f, 0.8f, 1.0f, { 300.0 }, { 2048 }, false },
        { "host 1/16 swing", 1.0f, 0.6f, 64.0f, { 128.0 }, { 256, 31 }, true },
        { "host 1/32 fast, jumps", 2.0f, 1.0f, 5.0f, { 280.0, 140.0 }, { 1024, 17 }, true },
    };

    constexpr double sampleRate = 48000.0;
    for (const auto& c : cases)
    {
        SequencerClock clock;
        clock.updateSettings(c.rate, c.swing, c.length, c.tempi.front());
        clock.prepare(sampleRate);
        SeqStep steps[seqStepCount] {};
        for (auto& step : steps)
            step.gate = true;

        // Host position in quarter notes, carried from block to block.
        double ppq = 0.25;
        int started = 0;
        for (size_t b = 0; b < 600; ++b)
        {
            const int numSamples = c.blocks[b % c.blocks.size()];
            const double bpm = c.tempi[b % c.tempi.size()];
            clock.updateSettings(c.rate, c.swing, c.length, bpm);

            SeqBlockInput input;
            input.numSamples = numSamples;
            input.runSwitch = !c.followsHost;
            input.synced = c.followsHost;
            input.hostPlaying = c.followsHost;
            input.hasHostPpq = c.followsHost;
            // Every 37th block jumps 3.3 quarter notes ahead of where the previous block ended.
            input.hostPpq = (b % 37 == 36) ? ppq + 3.3 : ppq; // now and then the host jumps
            // The next expected position is counted on from the jumped position at this block's
            // tempo.
            ppq = input.hostPpq + static_cast<double>(numSamples) * bpm / (60.0 * sampleRate);

            ASSERT_TRUE(clock.beginBlock(input).running) << c.name;
            const auto reach = clock.stepsStartingWithin(numSamples);
            // Read after beginBlock, as the clamped length in force for this block's advances.
            const int length = clock.patternLength;
            for (int i = 0; i < numSamples; ++i)
            {
                const auto event = clock.advance(steps, 0);
                if (event.kind == SeqEvent::Kind::none)
                    continue;
                ++started;
                // The step's distance forward from reach.first, wrapped round the pattern, must be
                // below the count: with length 5, first 4 and count 2, step 0 gives (0 - 4 + 5) %
                // 5 = 1 and passes.
                EXPECT_LT((event.step - reach.first + length) % length, reach.count)
                    << c.name << ", block " << b << ", step " << event.step;
            }
        }
        // Without any started steps the check above would pass without testing anything.
        EXPECT_GT(started, 0) << c.name;
    }
}
