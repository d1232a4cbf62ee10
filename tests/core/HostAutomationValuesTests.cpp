// What a host's automation may send: the framework's VST3 client hands a normalised NaN or
// infinity to the parameter unchecked. No such value may reach the sound or the meters, and a NaN
// must count as the parameter's default, so that the sound is as it would be with the default
// and goes on as before once a finite value returns.

#include "support/RenderFixture.h"
#include "support/TestPatches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace render_measure;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// The moving patch played by the sequencer on every step, LFO 2 on its drawn shape: every
// parameter is read while the voice sounds.
void setUpEverythingSounding(RenderFixture& fx)
{
    test_patches::setUpMovingPatch(fx);
    fx.setParam(ParamIdBuilder::lfo(1, "_waveform"), 7.0f);
    fx.setParam("seqRate", 1.0f);
    fx.setParam("patternLength", 16.0f);
    for (int i = 0; i < 16; ++i)
    {
        fx.setParam(ParamIdBuilder::step(i, "_gate"), 1.0f);
        fx.setParam(ParamIdBuilder::step(i, "_slide"), i % 3 == 0 ? 1.0f : 0.0f);
        fx.setParam(ParamIdBuilder::step(i, "_accent"), i % 2 == 0 ? 1.0f : 0.0f);
        fx.setParam(ParamIdBuilder::step(i, "_noteClass"), static_cast<float>((i * 7) % 12));
    }
    fx.setParam("seqRun", 1.0f);
    fx.prepare(48000.0, 256);
}

std::vector<float> publishedValues(QuarvoAudioProcessor& p)
{
    std::vector<float> values { p.uiInputLevelDb.load(), p.uiOutputLevelDb.load(), p.uiGainReductionDb.load(),
                                p.uiMasterLevel.load() };
    for (const auto& v : p.uiOscLevel)
        values.push_back(v.load());
    for (size_t n = 0; n < 2; ++n)
        values.insert(values.end(), { p.uiLfoPhase[n].load(), p.uiEnvLevel[n].load() });
    for (const auto& v : p.uiModSourceValue)
        values.push_back(v.load());
    return values;
}

bool allFinite(const std::vector<float>& values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

bool sameSamples(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp(a.getReadPointer(ch), b.getReadPointer(ch),
                        sizeof(float) * static_cast<size_t>(a.getNumSamples()))
            != 0)
            return false;
    return true;
}
} // namespace

// Two instances play in step. For each parameter in turn, one gets NaN (or an infinity) for a block
// while its twin gets the parameter's default (or what the parameter made of the value), then both
// get the value back. The two must stay identical sample for sample throughout, with finite output
// and meters.
TEST(HostAutomationValues, NoNonFiniteValueOnAnyParameterReachesTheSoundOrTheMeters)
{
    RenderFixture odd, twin;
    setUpEverythingSounding(odd);
    setUpEverythingSounding(twin);
    odd.render(12000);
    twin.render(12000);

    const auto& oddParams = odd.proc().getParameters();
    const auto& twinParams = twin.proc().getParameters();
    ASSERT_EQ(oddParams.size(), 607);
    int failures = 0;
    for (const float sent : { notANumber, infinity, -infinity })
    {
        for (int i = 0; i < oddParams.size() && failures < 10; ++i)
        {
            auto* oddParam = dynamic_cast<juce::RangedAudioParameter*>(oddParams[i]);
            auto* twinParam = twinParams[i];
            const float before = oddParam->getValue();
            const std::string what = oddParam->getParameterID().toStdString() + " = " + std::to_string(sent);

            // The parameter keeps what it makes of the value (a choice rounds even a NaN to a
            // choice, a float clamps an infinity into its range); where it keeps a NaN, the twin
            // holds the default.
            oddParam->setValueNotifyingHost(sent);
            const float kept = odd.param(oddParam->getParameterID());
            if (std::isfinite(kept))
                twin.setParam(oddParam->getParameterID(), kept);
            else
                twinParam->setValueNotifyingHost(twinParam->getDefaultValue());
            const auto during = odd.render(256);
            const bool duringSame = sameSamples(during, twin.render(256));
            const bool duringFinite = allFinite(during) && allFinite(publishedValues(odd.proc()));

            oddParam->setValueNotifyingHost(before);
            twinParam->setValueNotifyingHost(before);
            const auto after = odd.render(512);
            const bool afterSame = sameSamples(after, twin.render(512));
            const bool afterFinite = allFinite(after) && allFinite(publishedValues(odd.proc()));

            if (!(duringSame && duringFinite && afterSame && afterFinite))
                ++failures;
            EXPECT_TRUE(duringFinite) << what << ": the output or a meter is not finite";
            EXPECT_TRUE(duringSame) << what << ": sounds otherwise than the parameter's default";
            EXPECT_TRUE(afterFinite) << what << ": not finite after the value came back";
            EXPECT_TRUE(afterSame) << what << ": not as before after the value came back";
        }
    }
    // The patch sounded all along, so each comparison meant something.
    EXPECT_GT(peak(odd.render(6000), 0), 0.01f);
}
