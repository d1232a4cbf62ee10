// The route parameters as a host drives them: what it sets is heard at once, and sounds as the
// same values saved in a project and reopened.

#include "support/ProcessorHelpers.h"
#include "support/RenderFixture.h"
#include "support/TestPatches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr int volumeTarget = 18; // "volume" among the route targets
constexpr int length = 66150;    // 1.5 s

// A long sine straight out, quiet enough that a tremolo never reaches the limiter; LFO 1 free at
// 5 Hz, so a route to the volume is a strong tremolo.
void tremoloReady(RenderFixture& fx)
{
    test_patches::longDrySine(fx);
    fx.setParam("volume", 0.25f);
    fx.setParam("lfo0_sync", 0.0f);
    fx.setParam("lfo0_rateHz", 5.0f);
}

// A route pair set as a host's automation or generic editor sets it: the parameters alone.
void hostSetsRoute(RenderFixture& fx, int target, float depth)
{
    fx.setParam(ParamIdBuilder::modRouteTarget(0), static_cast<float>(target));
    fx.setParam(ParamIdBuilder::modRouteDepth(0), depth);
}

// A held note on the patch; `changes` act on the processor at the given samples, which fall on
// block boundaries (modulation moves once per block). With the knob, LFO 2 is routed to osc 1's
// pan from a knob.
using Change = std::pair<int, std::function<void(RenderFixture&)>>;
juce::AudioBuffer<float> play(const std::vector<Change>& changes, bool withKnobRouting = false)
{
    RenderFixture fx;
    tremoloReady(fx);
    if (withKnobRouting)
        testing_support::addKnobRouting(fx.proc(), 1, "osc1Pan", 0.8f);
    fx.prepare();
    fx.noteOn(45);
    juce::AudioBuffer<float> all(2, length);
    int done = 0;
    auto renderUpTo = [&](int end) {
        if (end <= done)
            return;
        const auto part = fx.render(end - done);
        for (int ch = 0; ch < 2; ++ch)
            all.copyFrom(ch, done, part, ch, 0, end - done);
        done = end;
    };
    for (const auto& [at, change] : changes)
    {
        renderUpTo(at);
        change(fx);
    }
    renderUpTo(length);
    return all;
}

float largestDifference(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from,
                        int to)
{
    float largest = 0.0f;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = from; i < to; ++i)
            largest = std::max(largest, std::abs(a.getSample(ch, i) - b.getSample(ch, i)));
    return largest;
}

// The state of the same patch with the tremolo route, as a saved project holds it.
juce::MemoryBlock savedProjectWithTheRoute()
{
    RenderFixture patch;
    tremoloReady(patch);
    hostSetsRoute(patch, volumeTarget, 1.0f);
    return testing_support::saveState(patch.proc());
}
} // namespace

// Set before or during playback, the route is heard within two blocks and sounds exactly as the
// same values restored from a saved project (before playback, once the first 20 ms are over).
TEST(RouteParameterSound, WhatAHostSetsIsHeardAsTheReopenedProjectPlaysIt)
{
    const auto unrouted = play({});

    const auto project = savedProjectWithTheRoute();
    for (const int at : { 0, 43 * 512 })
    {
        SCOPED_TRACE(at == 0 ? "before playback" : "during playback");
        const auto bySetting =
            play({ { at, [](RenderFixture& fx) { hostSetsRoute(fx, volumeTarget, 1.0f); } } });
        const auto byReopening = play(
            { { at, [&project](RenderFixture& fx) { testing_support::restoreState(fx.proc(), project); } } });

        // Before playback a restored state starts at its own values, while values the host sets
        // ramp there from the prepared ones over the smoothers' 20 ms (two blocks); from then on
        // both play alike. During a note both glide alike.
        EXPECT_EQ(largestDifference(bySetting, byReopening, at == 0 ? 1024 : 0, length), 0.0f);
        EXPECT_EQ(largestDifference(bySetting, unrouted, 0, at), 0.0f);
        EXPECT_GT(largestDifference(bySetting, unrouted, at, at + 1024), 0.0f);
        EXPECT_GT(largestDifference(bySetting, unrouted, at, length), 0.1f);
    }
}

// Taking the route back, by its depth or its target, takes the tremolo away: once the volume's
// ramp has settled the note plays as if the route had never been set. A knob's routing of
// another source plays on throughout.
TEST(RouteParameterSound, ADepthOfZeroOrNoTargetSilencesTheModulation)
{
    const auto unrouted = play({}, true);
    const auto swapped = [&unrouted] {
        juce::AudioBuffer<float> channels(2, length);
        channels.copyFrom(0, 0, unrouted, 1, 0, length);
        channels.copyFrom(1, 0, unrouted, 0, 0, length);
        return channels;
    }();
    ASSERT_GT(largestDifference(unrouted, swapped, 0, length), 0.05f) << "the knob's routing pans the note";

    const int takenBack = 64 * 512, settled = takenBack + 4096;
    for (const auto& [what, takeBack] :
         std::vector<std::pair<const char*, std::function<void(RenderFixture&)>>> {
             { "depth 0", [](RenderFixture& fx) { hostSetsRoute(fx, volumeTarget, 0.0f); } },
             { "target None", [](RenderFixture& fx) { hostSetsRoute(fx, 0, 1.0f); } } })
    {
        SCOPED_TRACE(what);
        const auto played = play({ { 0, [](RenderFixture& fx) { hostSetsRoute(fx, volumeTarget, 1.0f); } },
                                   { takenBack, takeBack } },
                                 true);
        EXPECT_GT(largestDifference(played, unrouted, 0, takenBack), 0.1f);
        EXPECT_LT(largestDifference(played, unrouted, settled, length), 1.0e-6f);
    }
}
