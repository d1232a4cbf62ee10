#include "engine/ModulationGrid.h"
#include "support/HostBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Where the grid's points fall in a render of these blocks, counted from its first sample.
std::vector<int> pointsOver(ModulationGrid grid, const std::vector<int>& blocks)
{
    std::vector<int> points;
    int start = 0;
    for (const int n : blocks)
    {
        for (int at = grid.untilNext; at < n; at += grid.interval)
            points.push_back(start + at);
        grid.moveOn(n);
        start += n;
    }
    return points;
}
} // namespace

TEST(ModulationGrid, IntervalIsAPowerOfTwoOfAtMost64SamplesAt44kInTime)
{
    const struct
    {
        double rate;
        int interval;
    } cases[] = { { 44100.0, 64 },   { 48000.0, 64 },   { 88200.0, 128 },   { 96000.0, 128 },
                  { 176400.0, 256 }, { 192000.0, 256 }, { 22050.0, 32 },    { 8000.0, 8 },
                  { 0.0, 1 },        { -44100.0, 1 },   { std::nan(""), 1 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ModulationGrid::intervalFor(c.rate), c.interval) << c.rate;
        if (c.rate > 0.0)
        {
            EXPECT_LE(c.interval / c.rate, 64.0 / 44100.0 + 1.0e-12) << c.rate;
        }
    }
}

// The points lie on the instance's own sample count, every interval from the prepare, whatever the
// blocks; a rest starts the count again at its next sample.
TEST(ModulationGrid, PointsFallOnTheSameSamplesWhateverTheBlocks)
{
    ModulationGrid grid;
    grid.prepare(48000.0);
    constexpr int total = 20000;
    std::vector<int> expected;
    for (int at = 0; at < total; at += 64)
        expected.push_back(at);
    for (const int length : { 1, 7, 63, 64, 65, 512, 8192, host_blocks::changing })
        EXPECT_EQ(pointsOver(grid, host_blocks::of(length, total)), expected) << length;

    grid.moveOn(1000);
    EXPECT_EQ(grid.untilNext, 24); // the next point at 1024
    grid.restart();
    EXPECT_EQ(pointsOver(grid, { 10, 60 }), (std::vector<int> { 0, 64 }));
}

// A transport start puts a point on the block's first sample; the sources, which stand at the end
// of the interval under way, run on there only to the end of the new interval, and by whole
// intervals after it: their time goes on as if nothing had happened.
TEST(ModulationGrid, RealignPutsAPointOnTheNextSampleAndTheSourcesKeepTheirTime)
{
    ModulationGrid grid;
    grid.prepare(48000.0);
    grid.moveOn(1000); // the last point at 960: the sources stand at 1024
    grid.realign();
    EXPECT_EQ(pointsOver(grid, { 10, 60 }), (std::vector<int> { 0, 64 }));
    EXPECT_EQ(grid.takeRunOn(), 1064 - 1024);
    EXPECT_EQ(grid.takeRunOn(), 64);

    // On a point already, nothing moves.
    grid.moveOn(128);
    ASSERT_EQ(grid.untilNext, 0);
    grid.realign();
    EXPECT_EQ(grid.takeRunOn(), 64);
    grid.realign();
    grid.restart();
    EXPECT_EQ(grid.takeRunOn(), 64);
}

// While the host plays on steadily, a point's position is the same from every block size, to the
// bit; a stopped transport stands where it reports; a jump or a new tempo counts from the new report.
TEST(HostBeats, ThePositionAtASampleIsTheSameFromEveryBlockSize)
{
    constexpr double rate = 48000.0, bpm = 137.0, start = 3.71;
    const auto reported = [](int sample) { return start + bpm / 60.0 * sample / rate; };
    const auto positionsAt = [&](const std::vector<int>& blocks) {
        HostBeats beats;
        std::vector<double> positions;
        int done = 0;
        for (const int n : blocks)
        {
            beats.beginBlock(reported(done), true, bpm, rate);
            for (int i = 0; i < n; ++i)
                positions.push_back(*beats.at(i));
            beats.endBlock(n);
            done += n;
        }
        return positions;
    };
    const auto reference = positionsAt(host_blocks::of(1, 30000));
    for (const int length : { 7, 64, 512, 8192, host_blocks::changing })
        EXPECT_EQ(positionsAt(host_blocks::of(length, 30000)), reference) << length;
    for (size_t i = 0; i < reference.size(); i += 997)
        EXPECT_NEAR(reference[i], reported(static_cast<int>(i)), 1.0e-9);

    HostBeats beats;
    beats.beginBlock(2.0, false, bpm, rate);
    EXPECT_EQ(*beats.at(300), 2.0);
    beats.endBlock(512);
    beats.beginBlock(std::nullopt, true, bpm, rate);
    EXPECT_FALSE(beats.at(0).has_value());

    beats.beginBlock(10.0, true, 120.0, rate);
    beats.endBlock(480);
    beats.beginBlock(10.021, true, 120.0, rate); // 0.001 quarter notes after 10 + 480 samples: a jump
    EXPECT_EQ(*beats.at(0), 10.021);
    beats.endBlock(480);
    beats.beginBlock(10.041, true, 90.0, rate); // on time, but another tempo
    EXPECT_DOUBLE_EQ(*beats.at(480), 10.041 + 1.5 * 480.0 / rate);
}
