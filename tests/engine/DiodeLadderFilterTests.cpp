/*
 * Checks the diode ladder filter against plain references and its own rules. The fast tanh and
 * stage-gain approximations are compared with the library functions, and a step-by-step ladder
 * (PlainLadder) is compared sample by sample. Further cases cover exact silence, the
 * resonance-dependent feedback and gains, cutoff smoothing, the drift generator's timing and
 * limits, and what prepare resets. The last checks that the four-way bank reproduces separate
 * filters bit for bit. PlainLadder runs on a copy of a prepared filter, so it reuses that filter's
 * cutoff smoothing and drift and differs only in the stage arithmetic.
 */
#include "engine/DiodeLadderFilter.h"
#include "engine/DiodeLadderFilterBank.h"
#include "engine/DiodeLadderKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
DiodeLadderFilter makeFilter(double rate, float cutoff, float resonance)
{
    // The settings are set before prepare, which puts the smoothed cutoff straight at the target
    // (the prepare test shows cutoff equal to targetCutoff afterwards). Processing therefore
    // starts at the requested cutoff with no glide.
    DiodeLadderFilter f;
    f.targetCutoff = cutoff;
    f.resonance = resonance;
    f.prepare(rate);
    return f;
}

// The ladder written out step by step with the library's tanh and tan, as a yardstick for the
// fast kernel. Same cutoff and drift handling; only the stage arithmetic differs.
struct PlainLadder
{
    // A copy of a prepared filter, generator included, so it draws the same drift as the filter it
    // was copied from.
    DiodeLadderFilter state;

    float process(float x)
    {
        auto& s = state;
        // Smoothing and drift advance on the copy exactly as in the fast filter, so both see the
        // same cutoff on every sample.
        const float fc = s.advanceCutoff();
        // Prewarped gain g = tan(pi fc / rate). G = g / (1 + g) is the fraction of the gap each
        // stage closes per sample.
        const float g = std::tan(2.0f * 3.14159265f * fc / (2.0f * static_cast<float>(s.sampleRate())));
        const float G = g / (1.0f + g);
        // t runs from 0 at 100 Hz to 1 at 4000 Hz and scales the feedback compensation from 1.18
        // down to 0.88. With r = 1 that gives k = 4.956 below 100 Hz and 3.696 above 4000 Hz.
        const float t = std::clamp((fc - 100.0f) / 3900.0f, 0.0f, 1.0f);
        const float r = s.resonance;
        const float k = 4.2f * r * (1.18f - 0.3f * t);
        const float inputGain = 1.0f + 1.8f * r;
        // Each bias is subtracted back out after its tanh, so a zero signal stays exactly zero at
        // any resonance.
        const float sb = 0.16f * r * 0.5f, fb = 0.22f * r, ob = 0.13f * r;
        const float f = std::tanh(k * s.stage[3] + fb) - std::tanh(fb);
        float v = (x - f) * inputGain;
        for (auto& st : s.stage)
        {
            st = st + (std::tanh(v + sb) - std::tanh(sb) - st) * G;
            v = st;
        }
        const float og = 1.0f + 1.6f * r;
        // The output scale falls toward 0.55 as og grows. At r = 0, og is 1 and the scale is 0.45
        // + 0.55 = 1.
        return (std::tanh(s.stage[3] * og + ob) - std::tanh(ob)) * (0.45f / og + 0.55f);
    }
};

float sawSample(int i, float period)
{
    // A rising saw from -1 toward 1 over each period; the period need not be a whole number of
    // samples.
    const float p = std::fmod(static_cast<float>(i), period) / period;
    return 2.0f * p - 1.0f;
}
} // namespace

TEST(DiodeLadderFilter, FastTanhStaysWithinAFewUlpOfTheLibraryAndNeverPassesOne)
{
    using namespace DiodeLadderKernel;
    const struct
    {
        const char* name;
        float (*function)(float);
        float range;
    } cases[] = {
        { "tanh", &DiodeLadderKernel::tanh<float>, 12.0f },
        { "tanhWithinRange", &tanhWithinRange<float>, 7.9f },
        { "tanhNearZero", &tanhNearZero<float>, 2.0f },
    };
    for (const auto& c : cases)
    {
        float worst = 0.0f;
        for (int i = -200000; i <= 200000; ++i)
        {
            // 400001 evenly spaced points over [-range, range], including exactly 0.
            const float x = static_cast<float>(i) * (c.range / 200000.0f);
            const float fast = c.function(x);
            const auto exact = static_cast<float>(std::tanh(static_cast<double>(x)));
            // This is one ulp at the exact value's magnitude, so the error is counted in steps of
            // the float grid there, which is very fine near zero.
            const float ulp = std::nextafter(std::abs(exact), 2.0f) - std::abs(exact);
            worst = std::max(worst, std::abs(fast - exact) / ulp);
            // Checked at every point, not only at the worst one: no result may exceed 1 in
            // magnitude.
            ASSERT_LE(std::abs(fast), 1.0f) << c.name << " " << x;
        }
        EXPECT_LE(worst, 8.0f) << c.name;
        EXPECT_EQ(c.function(0.0f), 0.0f) << c.name;
    }
    // Far out the result is constant: 1e6 gives exactly what 50 gives, and -1e6 lands within 1e-6
    // of -1.
    EXPECT_EQ(DiodeLadderKernel::tanh(1.0e6f), DiodeLadderKernel::tanh(50.0f));
    EXPECT_NEAR(DiodeLadderKernel::tanh(-1.0e6f), -1.0f, 1.0e-6f);
}

TEST(DiodeLadderFilter, StageGainMatchesTangentUpToTheHighestCutoff)
{
    // w = pi fc / rate grows by 1% per step from 1e-4 to 0.45 pi, covering cutoffs up to 0.45
    // times the rate. The tolerance is relative, 3e-7 of the expected gain.
    for (double w = 1.0e-4; w <= 0.45 * 3.14159265358979; w *= 1.01)
    {
        const double g = std::tan(w);
        EXPECT_NEAR(DiodeLadderKernel::stageGainFor(static_cast<float>(w)), g / (1.0 + g),
                    3.0e-7 * (g / (1.0 + g)));
    }
}

TEST(DiodeLadderFilter, FollowsThePlainLadderAtEverySetting)
{
    const struct
    {
        double rate;
        float cutoff, resonance, level;
    } cases[] = {
        { 44100.0, 800.0f, 0.0f, 0.5f },   { 44100.0, 800.0f, 0.5f, 1.0f },
        { 48000.0, 120.0f, 0.9f, 2.0f },   { 48000.0, 5000.0f, 0.7f, 0.3f },
        { 96000.0, 18000.0f, 0.3f, 1.0f }, { 44100.0, 18000.0f, 0.0f, 3.0f },
        { 192000.0, 40.0f, 0.8f, 1.0f },
    };
    for (const auto& c : cases)
    {
        auto fast = makeFilter(c.rate, c.cutoff, c.resonance);
        // Aggregate-initialised from a copy of fast, so both start from the same stages, cutoff
        // and generator.
        PlainLadder plain { fast };
        float worst = 0.0f;
        // Half a second of a saw with a period of 173.3 samples. Levels up to 3 drive the tanh
        // stages well into saturation.
        for (int i = 0; i < static_cast<int>(c.rate / 2); ++i)
        {
            const float x = c.level * sawSample(i, 173.3f);
            worst = std::max(worst, std::abs(fast.processSample(x) - plain.process(x)));
        }
        EXPECT_LT(worst, 2.0e-5f) << c.rate << " Hz, cutoff " << c.cutoff << ", resonance " << c.resonance;
    }
}

TEST(DiodeLadderFilter, SilenceGivesExactSilence)
{
    for (const float cutoff : { 20.0f, 800.0f, 18000.0f })
        for (const float resonance : { 0.0f, 0.5f, 1.0f })
        {
            // Drift and smoothing keep running, yet zero input must come out as exactly 0, not
            // merely something small.
            auto f = makeFilter(48000.0, cutoff, resonance);
            for (int i = 0; i < 2000; ++i)
                ASSERT_EQ(f.processSample(0.0f), 0.0f);
        }
}

TEST(DiodeLadderFilter, ResonanceSetsFeedbackInputGainAndOutputLevel)
{
    const struct
    {
        float cutoff, resonance, feedback, inputGain;
    } cases[] = {
        { 1000.0f, 0.0f, 0.0f, 1.0f },
        { 60.0f, 1.0f, 4.956f, 2.8f },   // compensation 1.18 up to 100 Hz
        { 8000.0f, 1.0f, 3.696f, 2.8f }, // 0.88 from 4000 Hz
    };
    for (const auto& c : cases)
    {
        // With the last stage ringing at s4 and the others at rest, one sample moves the first
        // stage by G (tanh((x - f) inputGain + sb) - tanh(sb)), f = tanh(k s4 + fb) - tanh(fb):
        // worked out here with the library's tanh and the expected k and input gain.
        auto f = makeFilter(44100.0, c.cutoff, c.resonance);
        // Only the last stage is nonzero, so the first stage's update depends only on the input
        // and the feedback from s4.
        const float s4 = 0.3f, x = 0.1f;
        f.stage[3] = s4;
        // The copy gives the cutoff that the filter's own next advanceCutoff will produce, because
        // both start from the same state.
        auto probe = f;
        const double fc = probe.advanceCutoff();
        const double g = std::tan(3.14159265358979 * fc / 44100.0);
        const double G = g / (1.0 + g);
        // sb = 0.08 r equals the ladder's 0.16 r / 2.
        const double r = c.resonance, sb = 0.08 * r, fb = 0.22 * r;
        const double feedback = std::tanh(c.feedback * s4 + fb) - std::tanh(fb);
        const double expected = G * (std::tanh((x - feedback) * c.inputGain + sb) - std::tanh(sb));
        f.processSample(x);
        EXPECT_NEAR(f.stage[0], expected, 2.0e-6 * std::abs(expected) + 1.0e-9)
            << c.cutoff << " Hz, resonance " << c.resonance;
    }

    // Without resonance the output is tanh of the last stage at level 1.
    auto f = makeFilter(44100.0, 3000.0f, 0.0f);
    // With r = 0 the biases vanish and the output scale is 1, so the output must equal tanh of the
    // last stage.
    for (int i = 0; i < 100; ++i)
    {
        const float y = f.processSample(0.9f);
        ASSERT_NEAR(y, std::tanh(f.stage[3]), 2.0e-7f);
    }
}

TEST(DiodeLadderFilter, CutoffSmoothingCoversTwoThirdsInFourMilliseconds)
{
    auto f = makeFilter(44100.0, 200.0f, 0.0f);
    f.targetCutoff = 2000.0f;
    // lround(176.4) gives 176 samples, the 4 ms time constant. Moving from 200 to 2000 Hz, a
    // one-pole should cover 1 - e^-1, about 0.632 of the 1800 Hz move.
    const int samples = static_cast<int>(std::lround(0.004 * 44100.0));
    for (int i = 0; i < samples; ++i)
        f.processSample(0.0f);
    EXPECT_NEAR((f.cutoff - 200.0f) / 1800.0f, 1.0f - std::exp(-1.0f), 0.003f);
}

TEST(DiodeLadderFilter, DriftTargetIsDrawnOnTheFirstSampleAndThenEveryPeriod)
{
    auto f = makeFilter(44100.0, 1000.0f, 0.2f);
    // The period scales with the rate: 1543 samples at 44.1 kHz here, and 3360 at 96 kHz in the
    // prepare test.
    EXPECT_EQ(f.driftPeriod, 1543);
    std::vector<int> draws;
    for (int i = 0; i < 3200; ++i)
    {
        const auto before = f.rngState;
        f.processSample(0.0f);
        // A draw shows up as a change of generator state. Prepare leaves the counter at 0, so the
        // very first sample draws.
        if (f.rngState != before)
            draws.push_back(i);
    }
    EXPECT_EQ(draws, (std::vector<int> { 0, 1543, 3086 }));
    EXPECT_GE(f.driftTarget, -1.0f);
    EXPECT_LE(f.driftTarget, 1.0f);
}

TEST(DiodeLadderFilter, DriftNeverPushesTheCutoffPastItsLimits)
{
    const struct
    {
        double rate;
        float cutoff, drift, expected;
    } cases[] = {
        { 44100.0, 18000.0f, 1.0f, 18000.0f },
        { 44100.0, 20.0f, -1.0f, 20.0f },
        { 96000.0, 18000.0f, 1.0f, 18000.0f },
        { 40000.0, 18000.0f, 1.0f, 18000.0f },
        // At low rates the ceiling drops to 0.45 x the rate to keep the stages stable.
        { 32000.0, 18000.0f, 1.0f, 14400.0f },
        { 22050.0, 18000.0f, 0.0f, 9922.5f },
    };
    for (const auto& c : cases)
    {
        auto f = makeFilter(c.rate, c.cutoff, 0.0f);
        // Drift is pinned at its extreme with an equal target, and a nonzero counter stops this
        // call from drawing a new target. At 40000 Hz the ceiling 0.45 x 40000 equals 18000, so
        // nothing drops. 32000 Hz gives 14400, and 22050 Hz gives 9922.5 even with no drift.
        f.drift = f.driftTarget = c.drift;
        f.driftCounter = 100;
        EXPECT_FLOAT_EQ(f.advanceCutoff(), c.expected) << c.rate << " Hz";
    }
}

TEST(DiodeLadderFilter, PrepareResetsStateButKeepsSettingsAndGenerator)
{
    auto f = makeFilter(44100.0, 1500.0f, 0.6f);
    for (int i = 0; i < 4000; ++i)
        f.processSample(sawSample(i, 100.0f));
    // The generator state and drift target are recorded so the test can show that prepare keeps
    // them.
    const auto rng = f.rngState;
    const auto driftTarget = f.driftTarget;
    // Changed just before prepare, so the smoothed cutoff jumps to 700 rather than gliding there.
    f.targetCutoff = 700.0f;
    f.prepare(96000.0);

    EXPECT_EQ(f.sampleRate(), 96000.0);
    for (const float s : f.stage)
        EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(f.cutoff, 700.0f);
    EXPECT_EQ(f.drift, 0.0f);
    EXPECT_EQ(f.driftCounter, 0);
    EXPECT_EQ(f.driftPeriod, 3360);
    EXPECT_EQ(f.rngState, rng);
    EXPECT_EQ(f.driftTarget, driftTarget);
    EXPECT_EQ(f.resonance, 0.6f);
    // Both coefficients are recomputed for the new rate: 4 ms for cutoff smoothing and 50 ms for
    // drift smoothing.
    EXPECT_FLOAT_EQ(f.cutoffCoef, 1.0f - std::exp(-1.0f / (0.004f * 96000.0f)));
    EXPECT_FLOAT_EQ(f.driftCoef, 1.0f - std::exp(-1.0f / (0.05f * 96000.0f)));
}

TEST(DiodeLadderFilter, BankGivesEachFilterItsOwnResultBitForBit)
{
    std::array<DiodeLadderFilter, 4> single {
        makeFilter(44100.0, 300.0f, 0.9f),
        makeFilter(44100.0, 300.0f, 0.9f),
        makeFilter(44100.0, 6000.0f, 0.2f),
        makeFilter(48000.0, 17000.0f, 1.0f),
    };
    // Changing only filter 1's generator makes it differ from filter 0 through drift alone. The
    // bank must therefore keep each lane's generator apart.
    single[1].rngState = 12345u; // drifting apart from its partner
    // Copied after that change, so each bank filter starts identical to its single counterpart.
    auto bank = single;
    for (int i = 0; i < 6000; ++i)
    {
        if (i == 2500) // resonance and cutoff moves, as the voice's smoothers make them
            for (size_t n = 0; n < 4; ++n)
            {
                // The same change goes to both copies mid-run, so the bank must read the current
                // settings on each call.
                single[n].resonance = bank[n].resonance = 0.25f * static_cast<float>(n);
                single[n].targetCutoff = bank[n].targetCutoff = 900.0f * static_cast<float>(n + 1);
            }
        // Filter 3 is given silence while the others run, and filter 2 is driven at 2.5 times full
        // scale.
        const float in[4] = { sawSample(i, 120.0f), -sawSample(i, 121.0f), 2.5f * sawSample(i, 50.0f), 0.0f };
        float out[4];
        DiodeLadderFilterBank::process(bank[0], bank[1], bank[2], bank[3], in, out);
        for (size_t n = 0; n < 4; ++n)
            ASSERT_EQ(out[n], single[n].processSample(in[n])) << "filter " << n << " sample " << i;
    }
    for (size_t n = 0; n < 4; ++n)
        EXPECT_EQ(std::memcmp(&bank[n], &single[n], sizeof(DiodeLadderFilter)), 0) << "filter " << n;
}
