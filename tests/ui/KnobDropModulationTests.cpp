// A routing made by dropping a source on a knob plays in the engine: LFO 1 dropped on filter
// A's cutoff knob sweeps the brightness of a held note at the LFO's rate.

#include "core/ParamIDs.h"
#include "support/RenderFixture.h"
#include "ui/controls/ModulatableKnob.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int window = 882; // 20 ms

// A saw through filter A with a static cutoff: no filter envelope, long decays, a slow sine LFO.
void setUpPatch(RenderFixture& f)
{
    f.setParam(ParamIDs::waveform, 0.0f);
    f.setParam(ParamIDs::decay, 2.0f);
    f.setParam(ParamIDs::osc1Decay, 2.0f);
    f.setParam(ParamIDs::osc1Route, 1.0f);
    f.setParam(ParamIDs::filterACutoff, 400.0f);
    f.setParam(ParamIDs::filterAResonance, 0.2f);
    f.setParam(ParamIDs::filterAEnvMod, 0.0f);
    f.setParam(ParamIDs::filterADrive, 0.0f);
    f.setParam(ParamIdBuilder::lfo(0, "_waveform"), 0.0f);
    f.setParam(ParamIdBuilder::lfo(0, "_sync"), 0.0f);
    f.setParam(ParamIdBuilder::lfo(0, "_rateHz"), 4.0f);
    f.prepare(sampleRate, 512);
}

// Brightness of each 20 ms window after the note's first 100 ms: RMS of the first difference
// over RMS of the signal, which rises with the cutoff and does not depend on the level.
std::vector<float> brightness(const juce::AudioBuffer<float>& audio)
{
    std::vector<float> result;
    const float* x = audio.getReadPointer(0);
    for (int start = 5 * window; start + window <= audio.getNumSamples(); start += window)
    {
        double level = 0.0, edge = 0.0;
        for (int i = start; i < start + window; ++i)
        {
            level += static_cast<double>(x[i]) * x[i];
            const double d = static_cast<double>(x[i]) - x[i - 1];
            edge += d * d;
        }
        result.push_back(level > 0.0 ? static_cast<float>(std::sqrt(edge / level)) : 0.0f);
    }
    return result;
}

std::vector<float> renderHeldNote(RenderFixture& f)
{
    f.noteOn(45, 80);
    const auto audio = f.render(static_cast<int>(sampleRate)); // four LFO cycles
    EXPECT_TRUE(render_measure::allFinite(audio));
    EXPECT_GT(render_measure::rms(audio, 0, 0, 22050), 0.01f);
    return brightness(audio);
}
} // namespace

TEST(KnobDropModulation, LfoDroppedOnTheCutoffKnobSweepsTheFilter)
{
    RenderFixture still;
    setUpPatch(still);
    const auto stillBrightness = renderHeldNote(still);

    RenderFixture moving;
    setUpPatch(moving);
    ModulatableKnob cutoff(moving.proc(), ParamIDs::filterACutoff, "Cutoff", juce::Colour());
    cutoff.itemDropped({ juce::var("MOD:0"), nullptr, {} });
    ASSERT_EQ(moving.proc().modMatrix.getRoutingsFor(ParamIDs::filterACutoff).size(), 1u);
    const auto movingBrightness = renderHeldNote(moving);

    // Both notes start with the same oscillator phase, so window by window the ratio of their
    // brightness shows only what the LFO does to the cutoff.
    ASSERT_EQ(movingBrightness.size(), stillBrightness.size());
    std::vector<float> ratio;
    for (size_t i = 0; i < stillBrightness.size(); ++i)
        ratio.push_back(movingBrightness[i] / stillBrightness[i]);
    const auto [lo, hi] = std::minmax_element(ratio.begin(), ratio.end());
    EXPECT_GT(*hi, 1.4f);
    EXPECT_LT(*lo, 0.85f);

    // It follows the 4 Hz LFO: four bright phases in the second, counted with hysteresis.
    int brightPhases = 0;
    bool bright = ratio.front() > 1.0f;
    for (const float r : ratio)
    {
        if (!bright && r > 1.1f)
        {
            bright = true;
            ++brightPhases;
        }
        else if (bright && r < 0.9f)
            bright = false;
    }
    EXPECT_GE(brightPhases, 3);
    EXPECT_LE(brightPhases, 4);

    // Dropping the same source again removes the routing.
    cutoff.itemDropped({ juce::var("MOD:0"), nullptr, {} });
    EXPECT_TRUE(moving.proc().modMatrix.getRoutingsFor(ParamIDs::filterACutoff).empty());
}
