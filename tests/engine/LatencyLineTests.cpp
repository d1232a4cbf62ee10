#include "engine/LatencyLine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
LatencyLine makeLine(double rate, float delaySamples)
{
    LatencyLine line;
    line.prepare(rate);
    line.delaySamples = delaySamples;
    return line;
}
} // namespace

TEST(LatencyLine, PassesThroughUntilPrepared)
{
    LatencyLine line;
    line.delaySamples = 100.0f;
    EXPECT_EQ(line.process(0.7f), 0.7f);
    EXPECT_EQ(line.process(-0.2f), -0.2f);
}

TEST(LatencyLine, PrepareSizesTheBufferForHalfASecond)
{
    const struct
    {
        double rate;
        size_t size;
    } cases[] = { { 44100.0, 22054 }, { 48000.0, 24004 }, { 22050.0, 11029 }, { 192000.0, 96004 } };
    for (const auto& c : cases)
    {
        auto line = makeLine(44100.0, 0.0f);
        line.process(1.0f);
        line.delaySamples = 12.5f;
        line.prepare(c.rate);
        EXPECT_EQ(line.buffer.size(), c.size);
        EXPECT_EQ(line.writeIndex, 0);
        EXPECT_EQ(line.delaySamples, 12.5f);
        EXPECT_EQ(line.sampleRate(), c.rate);
    }
}

TEST(LatencyLine, DelaysByWholeAndFractionalSamples)
{
    const struct
    {
        float delay;
        int impulseAt;       // first output sample that carries the impulse
        float first, second; // that output and the next
    } cases[] = {
        { 0.0f, 0, 1.0f, 0.0f },                               // transparent
        { 1.0f, 1, 1.0f, 0.0f },      { 1.5f, 1, 0.5f, 0.5f }, // the mean of the inputs one and two back
        { 10.25f, 10, 0.75f, 0.25f }, { 44100.0f, 22052, 1.0f, 0.0f }, // a second is held to N - 2 samples
    };
    for (const auto& c : cases)
    {
        auto line = makeLine(44100.0, c.delay);
        for (int i = 0; i < c.impulseAt + 2; ++i)
        {
            const float y = line.process(i == 0 ? 1.0f : 0.0f);
            if (i < c.impulseAt)
                ASSERT_EQ(y, 0.0f) << "delay " << c.delay << " sample " << i;
            else
                EXPECT_FLOAT_EQ(y, i == c.impulseAt ? c.first : c.second) << "delay " << c.delay;
        }
    }
}

TEST(LatencyLine, DelayInMillisecondsAndItsChangeTakeEffectAtOnce)
{
    auto line = makeLine(48000.0, 0.0f);
    line.setDelayMs(-5.0f);
    EXPECT_EQ(line.delaySamples, 0.0f);
    line.setDelayMs(2.0f);
    EXPECT_FLOAT_EQ(line.delaySamples, 96.0f);

    for (int i = 0; i < 200; ++i)
        line.process(static_cast<float>(i));
    line.delaySamples = 3.0f; // a jump of the read position, no crossfade
    EXPECT_EQ(line.process(200.0f), 197.0f);
}

TEST(LatencyLine, ReadPositionJustBelowZeroStaysInsideTheBuffer)
{
    // A synced delay a hair above the write position: writeIndex - delay is a tiny negative
    // number whose sum with the length rounds up to the length in single precision.
    auto line = makeLine(44100.0, std::nextafter(15000.0f, 16000.0f));
    const auto size = static_cast<int>(line.buffer.size());
    for (int i = 0; i < 15000; ++i)
        line.process(0.0f);
    ASSERT_EQ(line.writeIndex, 15000);
    ASSERT_EQ(static_cast<float>(line.writeIndex) - line.delaySamples + static_cast<float>(size),
              static_cast<float>(size));
    line.buffer[0] = 1.0f;                             // the sample 15000 back
    line.buffer[static_cast<size_t>(size - 1)] = 3.0f; // the one before it
    const float y = line.process(0.0f);
    EXPECT_NEAR(y, 1.0f + 2.0f * 0.000977f, 1.0e-4f);

    // A position so close below zero that even double precision lands on the length.
    auto tiny = makeLine(44100.0, 1.0e-30f);
    EXPECT_EQ(tiny.process(0.25f), 0.25f);
    EXPECT_EQ(tiny.writeIndex, 1);
}

// A run reads through a Tap worked out once; it must give process()'s samples bit for bit, at
// whole, fractional, tiny, longest and out-of-range delays, across the buffer's wrap.
TEST(LatencyLine, TapReadsExactlyAsProcessDoes)
{
    for (const float delay :
         { 0.0f, 1.0f, 1.5f, 0.3f, 1.0e-6f, 123.456f, 22052.0f, 22051.75f, 50000.0f, -4.0f })
    {
        auto line = makeLine(44100.0, delay);
        for (int i = 0; i < 30000; ++i) // past the wrap, with the write index anywhere
            line.process(std::sin(0.01f * static_cast<float>(i)));
        auto reference = line;
        auto tap = line.tap();
        for (int i = 0; i < 25000; ++i)
        {
            const float x = std::cos(0.013f * static_cast<float>(i));
            ASSERT_EQ(tap.process(x), reference.process(x)) << delay << " sample " << i;
        }
        tap.finish(line);
        EXPECT_EQ(line.writeIndex, reference.writeIndex);
        EXPECT_EQ(line.buffer, reference.buffer);
    }
    LatencyLine unprepared;
    EXPECT_EQ(unprepared.tap().process(0.25f), 0.25f);
}
