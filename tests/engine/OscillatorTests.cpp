/*
 * Checks a per-sample oscillator whose waveform, frequency and phase are public fields. Each test
 * builds one with makeOscillator, calls renderNextSample, and reads the output and phase. The
 * expected values trace a naive wave whose steps are smoothed within one phase increment dt of
 * each edge, using the correction 2x - x² - 1 quoted in the tests. The spectral tests measure
 * single frequencies with a one-bin Fourier sum and compare them against an unsmoothed wave built
 * in place.
 */
#include "engine/Oscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Frequency and phase are assigned after prepare, so the phase passed in is the one the first
// sample is rendered from.
Oscillator makeOscillator(int waveform, double sampleRate, float frequency, double phase = 0.0)
{
    Oscillator osc;
    osc.waveform = waveform;
    osc.prepare(sampleRate);
    osc.frequency = frequency;
    osc.phase = phase;
    return osc;
}

// Magnitude of one frequency in a signal, by a single-bin discrete Fourier sum.
double magnitudeAt(const std::vector<float>& signal, double frequency, double sampleRate)
{
    double re = 0.0, im = 0.0;
    for (size_t n = 0; n < signal.size(); ++n)
    {
        const double w = 2.0 * 3.14159265358979323846 * frequency * static_cast<double>(n) / sampleRate;
        re += signal[n] * std::cos(w);
        im -= signal[n] * std::sin(w);
    }
    // The 2/N scale gives a sinusoid's amplitude. Over 44100 samples at 44.1 kHz, both 4000 Hz and
    // 16100 Hz fit whole cycles, so there is no leakage.
    return 2.0 * std::sqrt(re * re + im * im) / static_cast<double>(signal.size());
}

// Takes the oscillator by value, so the caller's copy keeps its phase.
std::vector<float> render(Oscillator osc, int samples)
{
    std::vector<float> out(static_cast<size_t>(samples));
    for (auto& y : out)
        y = osc.renderNextSample();
    return out;
}
} // namespace

TEST(Oscillator, EachWaveformsValueAtPhaseZero)
{
    const struct
    {
        int waveform;
        float expected;
    } cases[] = { { 0, 0.0f }, { 1, 0.0f }, { 2, 0.0f }, { 3, -1.0f }, { 4, 0.0f }, { -1, 0.0f } };
    for (const auto& c : cases)
    {
        auto osc = makeOscillator(c.waveform, 44100.0, 110.0f);
        EXPECT_NEAR(osc.renderNextSample(), c.expected, 1.0e-6f) << "waveform " << c.waveform;
    }
}

TEST(Oscillator, SawCorrectsBothSidesOfTheWrap)
{
    // dt = 441 / 44100 = 0.01
    auto justAfter = makeOscillator(0, 44100.0, 441.0f, 0.005);
    // The naive saw 2p - 1 is -0.99 at p = 0.005; x = 0.5 gives 2x - x² - 1 = -0.25, and -0.99 -
    // (-0.25) = -0.74.
    EXPECT_NEAR(justAfter.renderNextSample(), -0.74f, 1.0e-5f);
    // The mirror case: 0.995 is 0.005 before the wrap, which gives +0.74.
    auto justBefore = makeOscillator(0, 44100.0, 441.0f, 0.995);
    EXPECT_NEAR(justBefore.renderNextSample(), 0.74f, 1.0e-5f);
}

TEST(Oscillator, SquareIsFlatAwayFromItsEdges)
{
    auto osc = makeOscillator(1, 44100.0, 441.0f);
    const double dt = 0.01;
    for (int i = 0; i < 300; ++i)
    {
        const double p = osc.phase;
        const float y = osc.renderNextSample();
        // The 1e-9 margins keep phases that land right at a band's edge out of the flat-region
        // checks.
        if (p >= dt + 1.0e-9 && p <= 0.5 - dt - 1.0e-9)
        {
            EXPECT_EQ(y, 1.0f) << "phase " << p;
        }
        else if (p >= 0.5 + dt + 1.0e-9 && p <= 1.0 - dt - 1.0e-9)
        {
            EXPECT_EQ(y, -1.0f) << "phase " << p;
        }
    }
}

TEST(Oscillator, UnknownWaveformIsSilentButAdvances)
{
    auto osc = makeOscillator(7, 44100.0, 441.0f);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(osc.renderNextSample(), 0.0f);
    // 50 steps of 0.01 leave the phase at 0.5, so the phase keeps running while the output stays
    // silent.
    EXPECT_NEAR(osc.phase, 0.5, 1.0e-9);
}

TEST(Oscillator, PhaseOffsetOfAQuarterStartsSineAtItsPeak)
{
    auto osc = makeOscillator(2, 44100.0, 110.0f);
    osc.phaseOffset = 0.25f;
    // The phase is set to the offset directly, so the first sample is read at 0.25, where the sine
    // peaks.
    osc.phase = static_cast<double>(osc.phaseOffset);
    EXPECT_NEAR(osc.renderNextSample(), 1.0f, 1.0e-6f);
}

TEST(Oscillator, EdgesTakeTheirBandLimitedValues)
{
    // dt = 441 / 44100 = 0.01: within 0.01 of an edge the step is smoothed over two samples.
    struct Case
    {
        int waveform;
        double phase;
        float expected;
    };
    // For the square at 0.0025, x = 0.25 gives 2x - x² - 1 = -0.5625, and 1 - 0.5625 = 0.4375; at
    // 0.5025 the falling edge mirrors this to -0.4375.
    const Case cases[] {
        { 0, 0.0, 0.0f },    { 0, 0.0025, -0.4325f }, { 0, 0.005, -0.74f },   { 0, 0.25, -0.5f },
        { 0, 0.995, 0.74f }, { 0, 0.9975, 0.4325f },  { 1, 0.0025, 0.4375f }, { 1, 0.005, 0.75f },
        { 1, 0.25, 1.0f },   { 1, 0.495, 0.75f },     { 1, 0.505, -0.75f },   { 1, 0.5025, -0.4375f },
        { 1, 0.75, -1.0f },  { 1, 0.995, -0.75f },    { 2, 0.25, 1.0f },      { 2, 0.75, -1.0f },
        { 3, 0.25, 0.0f },   { 3, 0.5, 1.0f },
    };
    for (const auto& c : cases)
    {
        auto osc = makeOscillator(c.waveform, 44100.0, 441.0f, c.phase);
        EXPECT_NEAR(osc.renderNextSample(), c.expected, 1.0e-5f)
            << "waveform " << c.waveform << " phase " << c.phase;
    }

    // Above half the rate (dt = 0.625) the two bands overlap; the one after the wrap decides:
    // x = 0.5 / 0.625 = 0.8 gives 2x - x^2 - 1 = -0.04.
    auto fast = makeOscillator(0, 48000.0, 30000.0f, 0.5);
    // The naive saw is 0 at phase 0.5, so the output is the correction subtracted, -(-0.04) =
    // 0.04.
    EXPECT_NEAR(fast.renderNextSample(), 0.04f, 1.0e-6f);
}

TEST(Oscillator, SmoothedEdgesAreOddAboutTheStep)
{
    // The correction mirrors itself around each step: the saw around its wrap, the square
    // around both of its edges.
    const double dt = 0.01;
    for (int i = 1; i < 20; ++i)
    {
        // t runs from dt/20 to 19dt/20, so every sample lies inside the smoothing band.
        const double t = dt * i / 20.0;
        const auto at = [](int waveform, double phase) {
            return makeOscillator(waveform, 44100.0, 441.0f, phase).renderNextSample();
        };
        EXPECT_NEAR(at(0, t), -at(0, 1.0 - t), 1.0e-6f) << t;
        EXPECT_NEAR(at(1, t), -at(1, 0.5 + t), 1.0e-6f) << t;
        EXPECT_NEAR(at(1, 0.5 - t), -at(1, 1.0 - t), 1.0e-6f) << t;
    }
}

TEST(Oscillator, PhaseAdvancesByFrequencyOverRateBelowTheSampleRate)
{
    for (int waveform = 0; waveform < 4; ++waveform)
        for (const float frequency : { 27.5f, 440.0f, 9000.0f, 30000.0f, 47999.0f })
        {
            auto osc = makeOscillator(waveform, 48000.0, frequency, 0.3);
            const double dt = static_cast<double>(frequency) / 48000.0;
            for (int i = 0; i < 2000; ++i)
            {
                const double before = osc.phase;
                osc.renderNextSample();
                // The comparison is exact, so the phase must advance in double by frequency/rate
                // and wrap like fmod, for frequencies up to just below the rate.
                ASSERT_EQ(osc.phase, std::fmod(before + dt, 1.0))
                    << "waveform " << waveform << " frequency " << frequency << " sample " << i;
            }
        }
}

TEST(Oscillator, BandLimitingLowersTheAliasesOfTheNaiveWaves)
{
    // 4 kHz at 44.1 kHz: the 7th harmonic, 28 kHz, folds back to 16.1 kHz, between harmonics.
    const double rate = 44100.0;
    const int samples = 44100;
    for (const int waveform : { 0, 1 })
    {
        const auto smoothed = render(makeOscillator(waveform, rate, 4000.0f), samples);
        std::vector<float> naive(static_cast<size_t>(samples));
        for (int n = 0; n < samples; ++n)
        {
            const double p = std::fmod(4000.0 * n / rate, 1.0);
            // The naive reference has no correction, so its alias at 16.1 kHz is the full folded
            // 7th harmonic.
            naive[static_cast<size_t>(n)] =
                static_cast<float>(waveform == 0 ? 2.0 * p - 1.0 : (p < 0.5 ? 1.0 : -1.0));
        }
        const double alias = magnitudeAt(smoothed, 16100.0, rate);
        const double naiveAlias = magnitudeAt(naive, 16100.0, rate);
        const double fundamental = magnitudeAt(smoothed, 4000.0, rate);
        // Smoothing must at least halve the alias, while leaving the fundamental within 10% of the
        // naive one.
        EXPECT_LT(alias, 0.5 * naiveAlias)
            << "waveform " << waveform << ": " << alias << " vs " << naiveAlias;
        EXPECT_NEAR(fundamental, magnitudeAt(naive, 4000.0, rate), 0.1 * fundamental) << waveform;
    }
}

TEST(Oscillator, PhaseWrapsFullyAtAndAboveTheSampleRate)
{
    // MIDI note 127 with full tune and detune lies well above any host rate.
    for (int waveform = 0; waveform < 4; ++waveform)
        for (const float ratio : { 1.0f, 1.7f, 2.0f, 9.25f })
        {
            // Frequencies from one to 9.25 times the rate move the phase by one or more whole
            // cycles per sample.
            auto osc = makeOscillator(waveform, 22050.0, 22050.0f * ratio, 0.4);
            for (int i = 0; i < 10000; ++i)
            {
                const float y = osc.renderNextSample();
                ASSERT_TRUE(osc.phase >= 0.0 && osc.phase < 1.0) << "phase " << osc.phase;
                // The output must stay finite and within ±3 even when the smoothing bands overlap.
                ASSERT_TRUE(std::isfinite(y) && std::abs(y) <= 3.0f) << y;
            }
        }
}
