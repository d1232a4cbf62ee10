#include "engine/SequencerClockTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
// A host transport that plays on from a position, at a tempo that may change between blocks,
// and remembers where each block began so that grid lines can be turned into sample times.
struct HostTransport
{
    struct Mark
    {
        std::int64_t sample;
        double ppq;
        double bpm;
    };

    SequencerClockRig& rig;
    double sampleRate;
    double ppq;
    std::vector<Mark> marks;
    int resyncs = 0;

    HostTransport(SequencerClockRig& r, double sr, double startPpq)
        : rig(r),
          sampleRate(sr),
          ppq(startPpq)
    {
    }

    SeqBlockStart play(int numSamples, double bpm)
    {
        marks.push_back({ rig.now, ppq, bpm });
        const auto start = rig.hostBlock(numSamples, ppq, bpm);
        resyncs += start.resynced ? 1 : 0;
        ppq += bpm / 60.0 * numSamples / sampleRate;
        return start;
    }

    // The exact (fractional) sample at which the host reaches a position.
    double sampleAt(double position) const
    {
        auto mark = marks.front();
        for (const auto& m : marks)
            if (m.ppq <= position)
                mark = m;
        return static_cast<double>(mark.sample) + (position - mark.ppq) * 60.0 / mark.bpm * sampleRate;
    }
};

// Where step `gridStep` of the host's step grid begins, in quarter notes: swing moves odd
// pattern steps earlier.
double gridPpq(std::int64_t gridStep, int patternIndex, double swing, int stepsPerBeat)
{
    const double early = patternIndex % 2 != 0 ? static_cast<double>(0.3f * static_cast<float>(swing)) : 0.0;
    return (static_cast<double>(gridStep) - early) / stepsPerBeat;
}

int stepsPerBeatOf(float rate)
{
    return rate == 0.0f ? 2 : (rate == 1.0f ? 4 : 8);
}
} // namespace

// A start plays the step under the host position at the block's first sample, and the next step
// begins on the host's grid line.
TEST(SequencerClockHost, StartAtHostPosition)
{
    struct Case
    {
        double ppq;
        float rate;
        float swing;
        float length;
        int first;
        std::int64_t secondOnset;
    };
    const Case cases[] {
        { 0.0, 1.0f, 0.0f, 64.0f, 0, 5513 },
        { 2.3, 1.0f, 0.0f, 64.0f, 9, 4410 },       // floor(9.2); step 10 at 0.2 quarter notes later
        { -0.25, 1.0f, 0.0f, 16.0f, 15, 5513 },    // pre-roll counts back from the pattern's end
        { 2.125, 1.0f, 1.0f, 64.0f, 8, 1103 },     // swung step 9 begins at 8.7 steps
        { 2.2, 1.0f, 1.0f, 64.0f, 9, 6615 },       // 8.8 steps: swing has already begun step 9
        { 268435456.5, 2.0f, 0.0f, 64.0f, 4, -1 }, // 2^31 + 4 steps: past 32-bit step counts
        { 268435456.5, 2.0f, 0.0f, 48.0f, 36, -1 },
        { -268435456.125, 2.0f, 0.0f, 64.0f, 63, -1 },
    };
    for (const auto& c : cases)
    {
        SequencerClockRig rig;
        rig.seqRate = c.rate;
        rig.swing = c.swing;
        rig.patternLength = c.length;
        HostTransport host(rig, 44100.0, c.ppq);
        const auto start = host.play(8000, 120.0);
        const auto trace = ::testing::Message() << "ppq " << c.ppq;
        EXPECT_TRUE(start.started && start.resynced) << trace;
        ASSERT_FALSE(rig.hits.empty()) << trace;
        EXPECT_EQ(rig.hits[0].sample, 0) << trace;
        EXPECT_EQ(rig.hits[0].event.step, c.first) << trace;
        if (c.secondOnset >= 0)
        {
            ASSERT_GE(rig.hits.size(), 2u) << trace;
            EXPECT_EQ(rig.hits[1].sample, c.secondOnset) << trace;
        }
    }
}

// Hosts that vary their block size must not cause resyncs, and the steps must stay on the host's
// grid however long the track: whole-sample step lengths would otherwise fall behind by half a
// sample per step at 120 bpm, "1/16", 44.1 kHz.
TEST(SequencerClockHost, StaysOnTheHostGridWithVaryingBlocks)
{
    struct Case
    {
        double sampleRate;
        double bpm;
        float rate;
        float swing;
        int length;
        double startPpq;
        std::int64_t firstGridStep;
        double minutes;
    };
    const Case cases[] {
        { 44100.0, 120.0, 1.0f, 0.0f, 64, 0.0, 0, 10.0 },
        { 48000.0, 140.0, 2.0f, 0.6f, 64, 0.0, 0, 1.0 },
        { 44100.0, 97.3, 0.0f, 0.35f, 13, 5.37, 10, 1.0 },
        { 96000.0, 174.0, 1.0f, 0.0f, 16, -1.0, -4, 1.0 },
    };
    for (const auto& c : cases)
    {
        SequencerClockRig rig(c.sampleRate, c.bpm);
        rig.seqRate = c.rate;
        rig.swing = c.swing;
        rig.patternLength = static_cast<float>(c.length);
        rig.gateAll();
        HostTransport host(rig, c.sampleRate, c.startPpq);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> blockSize(1, 2048);
        const auto total = static_cast<std::int64_t>(c.minutes * 60.0 * c.sampleRate);
        while (rig.now < total)
            host.play(blockSize(random), c.bpm);

        const auto trace = ::testing::Message()
                           << c.sampleRate << " Hz, " << c.bpm << " bpm, swing " << c.swing;
        EXPECT_EQ(host.resyncs, 1) << trace;
        const int stepsPerBeat = stepsPerBeatOf(c.rate);
        const auto expectedSteps =
            static_cast<std::size_t>(std::floor(
                (c.startPpq + c.bpm / 60.0 * static_cast<double>(rig.now) / c.sampleRate) * stepsPerBeat))
            - static_cast<std::size_t>(c.firstGridStep);
        EXPECT_NEAR(static_cast<double>(rig.hits.size()), static_cast<double>(expectedSteps), 1.0) << trace;

        double worst = 0.0;
        for (std::size_t k = 1; k < rig.hits.size(); ++k)
        {
            const std::int64_t gridStep = c.firstGridStep + static_cast<std::int64_t>(k);
            const int index = static_cast<int>(((gridStep % c.length) + c.length) % c.length);
            ASSERT_EQ(rig.hits[k].event.step, index) << trace << ", step " << k;
            const double exact = host.sampleAt(gridPpq(gridStep, index, c.swing, stepsPerBeat));
            // The step begins at the first sample at or after its grid line.
            const double late = static_cast<double>(rig.hits[k].sample) - exact;
            worst = std::max(worst, std::fabs(late - 0.5));
            ASSERT_GT(late, -0.001) << trace << ", step " << k;
            ASSERT_LT(late, 1.001) << trace << ", step " << k;
        }
        EXPECT_LE(worst, 0.501) << trace;
    }
}

TEST(SequencerClockHost, FollowsHostTempoChanges)
{
    SequencerClockRig rig;
    HostTransport host(rig, 44100.0, 0.0);
    double bpm = 120.0;
    while (rig.now < 44100 * 20)
    {
        host.play(441, bpm);
        if (rig.now > 44100 * 5)
            bpm = std::max(70.0, bpm - 0.05); // a slow ramp, one tempo per block
    }
    EXPECT_EQ(host.resyncs, 1);
    for (std::size_t k = 1; k < rig.hits.size(); ++k)
    {
        const double late =
            static_cast<double>(rig.hits[k].sample) - host.sampleAt(static_cast<double>(k) / 4.0);
        ASSERT_GT(late, -0.001) << "step " << k;
        ASSERT_LT(late, 1.001) << "step " << k;
    }
}

TEST(SequencerClockHost, JumpResyncsAndRestartsTheNote)
{
    SequencerClockRig rig;
    rig.gateAll();
    for (auto& step : rig.steps)
        step.slide = true;
    HostTransport host(rig, 44100.0, 0.0);
    for (int i = 0; i < 40; ++i)
        host.play(512, 120.0);
    ASSERT_EQ(host.resyncs, 1);
    ASSERT_TRUE(rig.hits.back().event.legato);

    // A nudge within 0.02 quarter notes is followed without a new step.
    const auto hitsBefore = rig.hits.size();
    host.ppq += 0.01;
    EXPECT_FALSE(host.play(16, 120.0).resynced);
    EXPECT_EQ(rig.hits.size(), hitsBefore);

    // A loop back to the start plays step 0 at once, freshly attacked.
    host.ppq = 0.0;
    const auto loop = host.play(512, 120.0);
    EXPECT_TRUE(loop.resynced);
    EXPECT_FALSE(loop.started);
    EXPECT_EQ(rig.hits.back().sample, rig.now - 512);
    EXPECT_EQ(rig.hits.back().event.step, 0);
    EXPECT_FALSE(rig.hits.back().event.legato);

    // So does a change of step rate, onto the new grid.
    for (int i = 0; i < 40; ++i)
        host.play(512, 120.0);
    rig.seqRate = 2.0f;
    const double ppqAtChange = host.ppq;
    EXPECT_TRUE(host.play(512, 120.0).resynced);
    EXPECT_EQ(rig.hits.back().event.step, static_cast<int>(std::floor(ppqAtChange * 8.0)));
}

TEST(SequencerClockHost, PositionsThatComeAndGo)
{
    SequencerClockRig rig;
    // Playing without positions: runs free at the block tempo from step 0.
    for (int i = 0; i < 30; ++i)
        EXPECT_FALSE(rig.hostBlock(512, 0.0, 120.0, true, false).resynced);
    ASSERT_GE(rig.hits.size(), 2u);
    EXPECT_EQ(rig.hits[0].sample, 0);
    EXPECT_EQ(rig.hits[1].sample, 5513);

    // The first position locks on.
    HostTransport host(rig, 44100.0, 7.6);
    EXPECT_TRUE(host.play(512, 120.0).resynced);
    EXPECT_EQ(rig.hits.back().event.step, 30);

    // A block without position (or with one that is not a number) runs on; the lock holds after it.
    host.play(512, 120.0);
    rig.hostBlock(300, std::numeric_limits<double>::quiet_NaN(), 120.0);
    host.ppq += 120.0 / 60.0 * 300 / 44100.0;
    rig.hostBlock(700, 0.0, 120.0, true, false);
    host.ppq += 120.0 / 60.0 * 700 / 44100.0;
    EXPECT_FALSE(host.play(512, 120.0).resynced);
    EXPECT_EQ(host.resyncs, 1);

    // A stop releases the lock; the next start locks again where the host starts.
    EXPECT_FALSE(rig.hostBlock(512, host.ppq, 120.0, false).running);
    EXPECT_FALSE(rig.clock.lastHostPpqValid);
    HostTransport again(rig, 44100.0, 4.0);
    const auto start = again.play(512, 120.0);
    EXPECT_TRUE(start.started && start.resynced);
    EXPECT_EQ(rig.hits.back().event.step, 16);
    EXPECT_EQ(rig.hits.back().sample, rig.now - 512);
}
