// Every sound unit at every rate a host may pick, with its most extreme settings, for a few
// seconds of audio: the output must stay finite and inside the unit's natural bounds.

#include "engine/DecayEnvelope.h"
#include "engine/DiodeLadderFilter.h"
#include "engine/DiodeLadderFilterBank.h"
#include "engine/LatencyLine.h"
#include "engine/Oscillator.h"
#include "engine/SimpleLimiter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
// Each test runs once per host rate. samples truncates a duration to a whole count, e.g. 0.25 s at
// 22050 Hz gives 5512.
class UnitStability : public ::testing::TestWithParam<double>
{
protected:
    double rate() const { return GetParam(); }
    int samples(double seconds) const { return static_cast<int>(seconds * rate()); }
};

// This rejects NaN and infinity as well as magnitudes above the bound; a value equal to the bound
// passes.
bool within(float x, float bound)
{
    return std::isfinite(x) && std::abs(x) <= bound;
}

// A harsh test signal: full-scale square bursts with noise, well above unity.
float harsh(int i, uint32_t& noise)
{
    // A linear congruential step on the caller's state keeps each test's noise repeatable from its
    // seed. The top 24 bits times 2^-23, minus 1, put n in [-1, 1).
    noise = noise * 1664525u + 1013904223u;
    const float n = static_cast<float>(noise >> 8) * (1.0f / 8388608.0f) - 1.0f;
    // The square flips sign every 37 samples at amplitude 3 and sounds for 4000 of each 5000
    // samples, so peaks stay below 3.5.
    return ((i / 37) % 2 == 0 ? 3.0f : -3.0f) * (i % 5000 < 4000 ? 1.0f : 0.0f) + 0.5f * n;
}
} // namespace

TEST_P(UnitStability, OscillatorsAtTheirHighestPitch)
{
    // MIDI note 127, tune +24, detune +12 and the sub an octave up: about 100 kHz.
    const float highest = 12543.85f * std::pow(2.0f, 36.0f / 12.0f);
    for (int waveform = 0; waveform < 4; ++waveform)
        for (const float frequency : { 0.0f, 20000.0f, highest, 2.0f * highest })
        {
            Oscillator osc;
            osc.prepare(rate());
            osc.waveform = waveform;
            osc.frequency = frequency;
            for (int i = 0; i < samples(0.25); ++i)
                ASSERT_TRUE(within(osc.renderNextSample(), 3.0f)) << waveform << " " << frequency;
            // The phase must stay wrapped into [0, 1) even when a single step advances more than
            // one whole cycle.
            EXPECT_TRUE(osc.phase >= 0.0 && osc.phase < 1.0);
        }
}

TEST_P(UnitStability, FilterAtFullResonanceAndHighestCutoff)
{
    for (const float resonance : { 0.0f, 1.0f })
        for (const float cutoff : { 20.0f, 18000.0f })
        {
            DiodeLadderFilter f;
            f.targetCutoff = cutoff;
            f.resonance = resonance;
            f.prepare(rate());
            uint32_t noise = 1;
            for (int i = 0; i < samples(1.0); ++i)
            {
                // The input peaks near 3.5, but the output must stay within 2 at both ends of the
                // cutoff range, with no and with full resonance.
                ASSERT_TRUE(within(f.processSample(harsh(i, noise)), 2.0f))
                    << cutoff << " " << resonance << " " << i;
                // The stages are convex mixes of tanh values: the ladder's arithmetic relies on it.
                for (const float s : f.stage)
                    ASSERT_TRUE(within(s, 1.1f)) << cutoff << " " << resonance << " " << i;
            }
        }
}

TEST_P(UnitStability, FilterBankWithSweepingSettings)
{
    std::array<DiodeLadderFilter, 4> filters;
    for (auto& f : filters)
        f.prepare(rate());
    uint32_t noise = 7;
    for (int i = 0; i < samples(1.0); ++i)
    {
        // The cutoff sweeps across its full range while the resonance saws from 0 to 1.
        const float sweep = 0.5f + 0.5f * std::sin(static_cast<float>(i) * 0.0007f);
        for (size_t n = 0; n < 4; ++n)
        {
            // Even filters follow the sweep and odd filters its mirror, so two lanes always sit at
            // opposite ends of 20 to 18000 Hz.
            filters[n].targetCutoff = 20.0f + 17980.0f * (n % 2 == 0 ? sweep : 1.0f - sweep);
            filters[n].resonance = static_cast<float>(i % 9000) / 9000.0f;
        }
        const float x = harsh(i, noise);
        // Each lane gets a different level; the doubled lane peaks near 7 and must still come out
        // within 2.
        const float in[4] = { x, -x, 0.5f * x, 2.0f * x };
        float out[4];
        DiodeLadderFilterBank::process(filters[0], filters[1], filters[2], filters[3], in, out);
        for (const float y : out)
            ASSERT_TRUE(within(y, 2.0f)) << i;
    }
}

TEST_P(UnitStability, EnvelopesAtShortestAndLongestTimes)
{
    // The times run from about 11 samples at 22050 Hz up to 30 s, which is far longer than the 0.5
    // s run, so the long case never completes a stage.
    for (const float seconds : { 0.0005f, 0.002f, 30.0f })
    {
        DecayEnvelope env;
        env.prepare(rate());
        env.setTimes(seconds, seconds, seconds);
        for (int i = 0; i < samples(0.5); ++i)
        {
            // Attack restarts every 1000 samples and release follows 500 later, so each stage
            // begins from wherever the envelope was left.
            if (i % 1000 == 0)
                env.enterAttack();
            if (i % 1000 == 500)
                env.enterRelease();
            const float v = env.tick();
            ASSERT_TRUE(std::isfinite(v) && v >= 0.0f && v <= 1.0f) << seconds << " " << i;
        }
    }
}

TEST_P(UnitStability, DelayLineAtEveryLength)
{
    LatencyLine line;
    line.prepare(rate());
    uint32_t noise = 3;
    for (int i = 0; i < samples(1.5); ++i)
    {
        if (i % 997 == 0) // jumps between no delay, fractions, the maximum and beyond
            line.setDelayMs(static_cast<float>((i / 997) % 7) * 100.0f + 0.37f);
        // The bound is 4 because the harsh input stays below 3.5.
        ASSERT_TRUE(within(line.process(harsh(i, noise)), 4.0f)) << i;
    }
}

TEST_P(UnitStability, LimiterOnHugeAndSilentInput)
{
    SimpleLimiter limiter;
    limiter.prepare(rate());
    // -60 dB is a linear threshold of 0.001 against peaks of 1e6, so the gain must fall toward
    // about 1e-9 without reaching zero or turning non-finite.
    limiter.setThresholdDb(-60.0f);
    for (int i = 0; i < samples(0.5); ++i)
    {
        // The input is 2000 samples alternating ±1e6, then 2000 samples of zeros, repeated.
        const float x = (i / 2000) % 2 == 0 ? 1.0e6f * ((i % 2) ? 1.0f : -1.0f) : 0.0f;
        const float y = limiter.process(x);
        // Requiring output no larger than input also forces silent stretches to come out as exact
        // zeros.
        ASSERT_TRUE(std::isfinite(y) && std::abs(y) <= std::abs(x)) << i;
        ASSERT_TRUE(limiter.gain > 0.0f && limiter.gain <= 1.0f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(HostRates, UnitStability,
                         ::testing::Values(22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0),
                         [](const ::testing::TestParamInfo<double>& param) {
                             // Each instance is named after its truncated rate, e.g. 44100Hz.
                             return std::to_string(static_cast<int>(param.param)) + "Hz";
                         });
