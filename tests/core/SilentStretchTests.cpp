// A silent voice is moved over its silent stretches in one go instead of sample by sample. These
// tests play the same passages twice, once with that shortcut and once rendering every sample,
// and require the same sound and the same display values.

#include "core/ParamIDs.h"
#include "support/RenderFixture.h"
#include "support/TestPatches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using test_patches::setUpMovingPatch;
using test_patches::setUpSequencerGaps;

namespace
{
constexpr double rate = 48000.0;

struct Pair
{
    RenderFixture skipping;
    RenderFixture rendering;

    Pair(int blockSize, const std::function<void(RenderFixture&)>& setUp)
        : skipping(rate, blockSize),
          rendering(rate, blockSize)
    {
        rendering.proc().skipSilentStretches = false;
        for (auto* fx : { &skipping, &rendering })
        {
            setUp(*fx);
            fx->prepare();
        }
    }

    // Renders the same samples and events through both; the largest difference between them.
    float render(int numSamples, const std::function<void(RenderFixture&)>& events = {})
    {
        if (events)
        {
            events(skipping);
            events(rendering);
        }
        const auto a = skipping.render(numSamples);
        const auto b = rendering.render(numSamples);
        float worst = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
                worst = std::max(worst, std::abs(a.getSample(ch, i) - b.getSample(ch, i)));
        peak = std::max(peak, render_measure::peak(a, 0));
        return worst;
    }

    float peak = 0.0f;
};

// The conditions under which a stretch is moved in one go.
bool voiceIsSilent(RenderFixture& fx)
{
    const Voice& v = fx.voice();
    for (const auto* e : { &v.osc1Env, &v.osc2Env, &v.subEnv, &v.filterAEnv, &v.filterBEnv, &v.ampEnv })
        if (e->value != 0.0f)
            return false;
    for (const auto* f : { &v.filterALeft, &v.filterARight, &v.filterBLeft, &v.filterBRight })
        for (const float s : f->stage)
            if (s != 0.0f)
                return false;
    return true;
}

void expectSameDisplay(RenderFixture& a, RenderFixture& b)
{
    auto& p = a.proc();
    auto& q = b.proc();
    for (size_t n = 0; n < 2; ++n)
    {
        EXPECT_EQ(p.uiLfoPhase[n].load(), q.uiLfoPhase[n].load());
        EXPECT_EQ(p.uiEnvLevel[n].load(), q.uiEnvLevel[n].load());
        EXPECT_EQ(p.uiEnvStage[n].load(), q.uiEnvStage[n].load());
    }
    for (size_t n = 0; n < 3; ++n)
        EXPECT_NEAR(p.uiOscLevel[n].load(), q.uiOscLevel[n].load(), 1.0e-6f);
    EXPECT_NEAR(p.uiMasterLevel.load(), q.uiMasterLevel.load(), 1.0e-6f);
    EXPECT_EQ(p.uiOutputLevelDb.load(), q.uiOutputLevelDb.load());
    EXPECT_EQ(p.uiGainReductionDb.load(), q.uiGainReductionDb.load());
    EXPECT_EQ(p.seqClock.currentStep.load(), q.seqClock.currentStep.load());
}

// Differences that the closed forms' rounding can make, far below anything audible.
constexpr float tolerance = 2.0e-5f;
} // namespace

TEST(SilentStretch, MidiNotesAfterALongSilenceSoundAsIfEverySampleHadBeenRendered)
{
    for (const int blockSize : { 512, 100, 7 })
    {
        Pair pair(blockSize, setUpMovingPatch);
        const float before = pair.render(24000, [](RenderFixture& fx) {
            fx.noteOn(45, 110, 10);
            fx.noteOff(45, 9000);
        });
        EXPECT_LT(before, tolerance) << blockSize;

        // Several seconds of silence: the filters settle, and from then on nothing sounds.
        pair.render(48000);
        ASSERT_TRUE(voiceIsSilent(pair.skipping)) << blockSize;
        const float silence = pair.render(5 * 48000 + 333);
        EXPECT_EQ(silence, 0.0f) << blockSize;
        expectSameDisplay(pair.skipping, pair.rendering);

        // A fresh note, a legato one over it, releases: the delayed osc 1 starts with what it
        // played during the silence.
        const float after = pair.render(72000, [](RenderFixture& fx) {
            fx.noteOn(52, 70, 123);
            fx.noteOn(57, 120, 20000);
            fx.noteOff(57, 30000);
            fx.noteOff(52, 41000);
        });
        EXPECT_GT(pair.peak, 0.05f);
        EXPECT_LT(after, tolerance) << blockSize;
        expectSameDisplay(pair.skipping, pair.rendering);
    }
}

TEST(SilentStretch, SequencerGapsOfUngatedStepsSoundAsIfEverySampleHadBeenRendered)
{
    for (const int blockSize : { 512, 129 })
    {
        Pair pair(blockSize, setUpSequencerGaps);
        float worst = 0.0f;
        bool silentSeen = false;
        for (int chunk = 0; chunk < 3 * 16; ++chunk)
        {
            worst = std::max(worst, pair.render(6000));
            silentSeen = silentSeen || voiceIsSilent(pair.skipping);
        }
        EXPECT_TRUE(silentSeen) << blockSize;
        EXPECT_GT(pair.peak, 0.05f);
        EXPECT_LT(worst, tolerance) << blockSize;
        expectSameDisplay(pair.skipping, pair.rendering);
    }
}
