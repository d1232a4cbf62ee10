#include "BundleInstance.h"
#include "support/JuceTestEnvironment.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

// The route parameters of the built bundle as a host drives them through JUCE's VST3 hosting: set
// by the host they are heard, as the same values saved in a project and reopened play them.
namespace
{
constexpr int blockLength = 512;
constexpr int blocks = 80;

// Route 0 (LFO 1) to the volume (target 18 of 30 choices) at the given depth (-1..1).
void setRoute(juce::AudioPluginInstance& plugin, int target, float depth)
{
    hostParameter(plugin, "modRoute0Target").setValue(static_cast<float>(target) / 29.0f);
    hostParameter(plugin, "modRoute0Depth").setValue((depth + 1.0f) * 0.5f);
}

// A long note with LFO 1 free at 5 Hz; `change` acts before block `at`.
juce::AudioBuffer<float> play(juce::AudioPluginInstance& plugin, int at,
                              const std::function<void(juce::AudioPluginInstance&)>& change)
{
    hostParameter(plugin, "decay").setValue(1.0f);
    hostParameter(plugin, "osc1Decay").setValue(1.0f);
    hostParameter(plugin, "lfo0_sync").setValue(0.0f);
    hostParameter(plugin, "lfo0_rateHz").setValue(0.25f);
    juce::AudioBuffer<float> all(2, blocks * blockLength);
    juce::AudioBuffer<float> buffer(2, blockLength);
    for (int b = 0; b < blocks; ++b)
    {
        if (b == at)
            change(plugin);
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent(juce::MidiMessage::noteOn(1, 45, static_cast<juce::uint8>(90)), 0);
        plugin.processBlock(buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            all.copyFrom(ch, b * blockLength, buffer, ch, 0, blockLength);
    }
    return all;
}

float largestDifference(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int fromBlock,
                        int toBlock = blocks)
{
    float largest = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = fromBlock * blockLength; i < toBlock * blockLength; ++i)
            largest = std::max(largest, std::abs(a.getSample(ch, i) - b.getSample(ch, i)));
    return largest;
}

const auto nothing = [](juce::AudioPluginInstance&) {};
} // namespace

TEST(Vst3RouteParameters, SetByTheHostTheyAreHeardAsTheReopenedProjectPlaysThem)
{
    auto unroutedPlugin = preparedBundleInstance(44100.0, blockLength);
    ASSERT_NE(unroutedPlugin, nullptr) << "no plug-in found in " << ZELKOR_VST3_BUNDLE_PATH;
    const auto unrouted = play(*unroutedPlugin, 0, nothing);

    // The project: the same patch with the route, saved by one instance.
    juce::MemoryBlock project;
    {
        auto saving = preparedBundleInstance(44100.0, blockLength);
        play(*saving, 0, [](juce::AudioPluginInstance& p) { setRoute(p, 18, 1.0f); });
        saving->getStateInformation(project);
    }

    for (const int at : { 0, 20 })
    {
        SCOPED_TRACE(at == 0 ? "before playback" : "during playback");
        auto setting = preparedBundleInstance(44100.0, blockLength);
        const auto bySetting =
            play(*setting, at, [](juce::AudioPluginInstance& p) { setRoute(p, 18, 1.0f); });
        auto reopening = preparedBundleInstance(44100.0, blockLength);
        const auto byReopening = play(*reopening, at, [&project](juce::AudioPluginInstance& p) {
            p.setStateInformation(project.getData(), static_cast<int>(project.getSize()));
        });

        // Before playback a restored state starts at its own values, while values the host sets
        // ramp there from the prepared ones over the smoothers' 20 ms (two blocks); from then on
        // both play alike. During a note both glide alike.
        EXPECT_EQ(largestDifference(bySetting, byReopening, at == 0 ? 2 : 0), 0.0f);
        EXPECT_EQ(largestDifference(bySetting, unrouted, 0, at), 0.0f);
        EXPECT_GT(largestDifference(bySetting, unrouted, at, at + 2), 0.0f);
        EXPECT_GT(largestDifference(bySetting, unrouted, at), 0.05f);
    }
}

TEST(Vst3RouteParameters, DepthZeroOrNoTargetFromTheHostSilencesTheModulation)
{
    auto unroutedPlugin = preparedBundleInstance(44100.0, blockLength);
    ASSERT_NE(unroutedPlugin, nullptr) << "no plug-in found in " << ZELKOR_VST3_BUNDLE_PATH;
    const auto unrouted = play(*unroutedPlugin, 0, nothing);

    constexpr int takenBack = 40, settled = takenBack + 8;
    for (const auto& [what, target, depth] :
         { std::tuple { "depth 0", 18, 0.0f }, std::tuple { "target None", 0, 1.0f } })
    {
        SCOPED_TRACE(what);
        auto plugin = preparedBundleInstance(44100.0, blockLength);
        setRoute(*plugin, 18, 1.0f);
        const auto played =
            play(*plugin, takenBack, [target = target, depth = depth](juce::AudioPluginInstance& p) {
                setRoute(p, target, depth);
            });
        EXPECT_GT(largestDifference(played, unrouted, 0, takenBack), 0.05f);
        EXPECT_LT(largestDifference(played, unrouted, settled), 1.0e-6f);
    }
}
