#include "engine/Oscillator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
Oscillator makeOscillator(int waveform, double sampleRate, float frequency, double phase = 0.0)
{
    Oscillator osc;
    osc.waveform = waveform;
    osc.sampleRate = sampleRate;
    osc.frequency = frequency;
    osc.phase = phase;
    return osc;
}

// The oscillator as first written: the phase wraps by one subtraction per sample. It must
// stay sample for sample the same below the sample rate.
float renderOneSubtraction(Oscillator& o)
{
    const double dt = static_cast<double>(o.frequency) / o.sampleRate;
    const double p = o.phase;
    const auto blep = [dt](double t) {
        if (t < dt)
        {
            const double x = t / dt;
            return 2.0 * x - x * x - 1.0;
        }
        if (t > 1.0 - dt)
        {
            const double x = (t - 1.0) / dt;
            return x * x + 2.0 * x + 1.0;
        }
        return 0.0;
    };
    float y = 0.0f;
    if (o.waveform == 0)
        y = static_cast<float>(2.0 * p - 1.0) - static_cast<float>(blep(p));
    else if (o.waveform == 1)
    {
        double q = p + 0.5;
        q -= std::floor(q);
        y = (p < 0.5 ? 1.0f : -1.0f) + static_cast<float>(blep(p)) - static_cast<float>(blep(q));
    }
    else if (o.waveform == 2)
        y = static_cast<float>(std::sin(2.0 * p * 3.14159265358979323846));
    else if (o.waveform == 3)
        y = static_cast<float>(1.0 - 4.0 * std::abs(p - 0.5));
    o.phase = p + static_cast<double>(o.frequency) / o.sampleRate;
    if (o.phase >= 1.0)
        o.phase -= 1.0;
    return y;
}
} // namespace

TEST(Oscillator, StartsAtSpecifiedValueForEachWaveform)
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
    EXPECT_NEAR(justAfter.renderNextSample(), -0.74f, 1.0e-5f);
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
    EXPECT_NEAR(osc.phase, 0.5, 1.0e-9);
}

TEST(Oscillator, PhaseOffsetOfAQuarterStartsSineAtItsPeak)
{
    auto osc = makeOscillator(2, 44100.0, 110.0f);
    osc.phaseOffset = 0.25f;
    osc.phase = static_cast<double>(osc.phaseOffset);
    EXPECT_NEAR(osc.renderNextSample(), 1.0f, 1.0e-6f);
}

TEST(Oscillator, MatchesSingleSubtractionWrapBelowTheSampleRate)
{
    for (int waveform = 0; waveform < 4; ++waveform)
        for (const float frequency : { 27.5f, 440.0f, 9000.0f, 30000.0f, 47999.0f })
        {
            auto osc = makeOscillator(waveform, 48000.0, frequency, 0.3);
            auto reference = osc;
            for (int i = 0; i < 2000; ++i)
                ASSERT_EQ(osc.renderNextSample(), renderOneSubtraction(reference))
                    << "waveform " << waveform << " frequency " << frequency << " sample " << i;
        }
}

TEST(Oscillator, PhaseWrapsFullyAtAndAboveTheSampleRate)
{
    // MIDI note 127 with full tune and detune lies well above any host rate.
    for (int waveform = 0; waveform < 4; ++waveform)
        for (const float ratio : { 1.0f, 1.7f, 2.0f, 9.25f })
        {
            auto osc = makeOscillator(waveform, 22050.0, 22050.0f * ratio, 0.4);
            for (int i = 0; i < 10000; ++i)
            {
                const float y = osc.renderNextSample();
                ASSERT_TRUE(osc.phase >= 0.0 && osc.phase < 1.0) << "phase " << osc.phase;
                ASSERT_TRUE(std::isfinite(y) && std::abs(y) <= 3.0f) << y;
            }
        }
}
