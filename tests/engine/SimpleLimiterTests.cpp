/*
 * Tests for the limiter. prepare turns the sample rate into one-pole attack and release
 * coefficients, resets gain to 1 and keeps the threshold. setThresholdDb converts decibels to a
 * linear amplitude. process moves the gain toward a target that depends on whether the input is
 * above the threshold, and scales the input by that gain.
 */
#include "engine/SimpleLimiter.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SimpleLimiter, PrepareSetsOneAndOneHundredFiftyMillisecondCoefficients)
{
    SimpleLimiter limiter;
    limiter.threshold = 0.3f;
    limiter.gain = 0.4f;
    limiter.prepare(44100.0);
    // 44.1 samples is 1 ms at 44100 Hz and 6615 is 150 ms, so each coefficient is 1 -
    // exp(-1/samples). Exact equality means prepare must produce this double-then-float result bit
    // for bit.
    EXPECT_EQ(limiter.attackCoef, static_cast<float>(1.0 - std::exp(-1.0 / 44.1)));
    EXPECT_EQ(limiter.releaseCoef, static_cast<float>(1.0 - std::exp(-1.0 / 6615.0)));
    EXPECT_EQ(limiter.gain, 1.0f);
    EXPECT_EQ(limiter.threshold, 0.3f);
}

TEST(SimpleLimiter, ThresholdFromDecibels)
{
    SimpleLimiter limiter;
    for (const float db : { 0.0f, -6.0f, -24.0f })
    {
        limiter.setThresholdDb(db);
        EXPECT_FLOAT_EQ(limiter.threshold, std::pow(10.0f, db / 20.0f));
    }
}

TEST(SimpleLimiter, GainFallsWithAttackAndRisesWithRelease)
{
    SimpleLimiter limiter;
    limiter.prepare(44100.0);
    limiter.threshold = 0.5f;

    float expected = 1.0f;
    for (int i = 0; i < 2000; ++i)
    {
        // This replays the one-pole step gain += (target - gain) * attackCoef with target 0.5 for
        // a full-scale input. The output is gain times input, so at x = 1 it equals the gain
        // itself.
        expected += (0.5f - expected) * limiter.attackCoef;
        ASSERT_FLOAT_EQ(limiter.process(1.0f), expected);
    }
    EXPECT_NEAR(limiter.gain, 0.5f, 1.0e-5f);

    // Below the threshold the target is 1 again.
    for (int i = 0; i < 1000; ++i)
    {
        // With input 0.25 under the 0.5 threshold, the gain relaxes toward 1 at releaseCoef and
        // scales the input.
        expected += (1.0f - expected) * limiter.releaseCoef;
        ASSERT_FLOAT_EQ(limiter.process(0.25f), 0.25f * expected);
    }
    EXPECT_GT(limiter.gain, 0.5f);
    EXPECT_LT(limiter.gain, 1.0f);

    // The onset of a peak passes partly unreduced: no look-ahead.
    SimpleLimiter fresh;
    fresh.prepare(44100.0);
    fresh.threshold = 0.5f;
    // On the first sample the gain is 1 - 0.5 * 0.0224, about 0.989, so nearly the whole peak
    // passes.
    EXPECT_GT(fresh.process(1.0f), 0.95f);
}

TEST(SimpleLimiter, LeavesSignalsAtOrBelowTheThresholdAlone)
{
    SimpleLimiter limiter;
    limiter.prepare(48000.0);
    limiter.setThresholdDb(0.0f);
    for (const float x : { 0.0f, 1.0f, -1.0f, 0.5f, -0.999f })
        EXPECT_EQ(limiter.process(x), x);
    EXPECT_EQ(limiter.gain, 1.0f);
}
