/*
 * Tests how applyPreset and randomizePattern change a processor's parameters and modulation
 * routings. snapshot records every ranged parameter's plain value by ID, so the state before and
 * after a call can be compared per parameter. HostView listens as a host would and records the
 * order of parameter-change notifications and a count of gesture callbacks. The tests compare
 * these records with the preset's entries and with the parameters that randomizePattern must leave
 * alone. Routings are set up and read back with addKnobRouting and routingsOf.
 */
#include "core/PluginProcessor.h"
#include "support/JuceTestEnvironment.h"
#include "support/ProcessorHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace testing_support;

namespace
{
// Parameters that are not ranged are skipped. The ordered map lets two snapshots be compared with
// == regardless of host order.
std::map<juce::String, float> snapshot(QuarvoAudioProcessor& processor)
{
    std::map<juce::String, float> values;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p))
            values[ranged->getParameterID()] =
                processor.parameters.getRawParameterValue(ranged->getParameterID())->load();
    return values;
}

// Parameter changes as the host sees them: values in order, and any change gestures.
struct HostView : juce::AudioProcessorListener
{
    // HostView registers in its constructor and unregisters in its destructor, so it must not
    // outlive the processor it references.
    explicit HostView(QuarvoAudioProcessor& p)
        : processor(p)
    {
        processor.addListener(this);
    }
    ~HostView() override { processor.removeListener(this); }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override
    {
        // Turns the host index into an ID so the order of notifications can be compared by name.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(processor.getParameters()[index]);
        changedIds.push_back(ranged->getParameterID());
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    // Gesture begins and ends are counted together, so 0 means neither kind was sent.
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int) override { ++gestures; }

    QuarvoAudioProcessor& processor;
    std::vector<juce::String> changedIds;
    int gestures = 0;
};
} // namespace

TEST(PresetApplication, EntryZeroSetsItsSnappedValuesAndNothingElse)
{
    QuarvoAudioProcessor processor;
    processor.setParamNormalized("tune", 3.5f);
    processor.setParamNormalized("osc1Locked", 1.0f);
    processor.setParamNormalized("lfo1_pt3_y", -0.25f);
    addKnobRouting(processor, 1, "osc1Pan");
    addKnobRouting(processor, 3, "filterBDrive");

    // The preset is copied so that the extra entries leave the factory list untouched.
    auto preset = processor.factoryPresets.at(0);
    preset.values["aaMisspelt"] = 5.0f; // sorts first: the entries after it still apply
    // Together with the earlier entry, this puts unknown IDs at both ends of the ordered entries,
    // and both must be ignored.
    preset.values["zzMisspelt"] = 5.0f;

    // The snapshot and the listener are set up only after the setup writes, so HostView records
    // applyPreset alone.
    const auto before = snapshot(processor);
    HostView host(processor);
    processor.applyPreset(preset);
    const auto after = snapshot(processor);

    std::vector<juce::String> listed;
    for (const auto& [id, value] : preset.values)
    {
        auto* param = processor.parameters.getParameter(id);
        if (param == nullptr)
            continue;
        listed.push_back(id);
        const auto& range = param->getNormalisableRange();
        // The expected value is clamped to the range first and then snapped, so an entry past
        // range.end reads as end on the grid.
        const float expected = range.snapToLegalValue(juce::jlimit(range.start, range.end, value));
        // The tolerance scales with magnitude above 1 and stays absolute below it.
        EXPECT_NEAR(after.at(id), expected, 1.0e-5f * std::max(1.0f, std::abs(expected))) << id;
    }
    // More than 400 listed IDs shows the preset covers most of the layout, so the loop checks more
    // than a handful of values.
    EXPECT_GT(listed.size(), 400u);

    // Parameters the preset does not name must keep their earlier values, not be reset to
    // defaults.
    for (const auto& [id, value] : before)
        if (preset.values.count(id) == 0)
        {
            EXPECT_EQ(after.at(id), value) << id;
        }

    // Spot checks against the preset's own numbers, on each parameter's grid.
    EXPECT_EQ(after.at("filterACutoff"), 428.0f);
    EXPECT_NEAR(after.at("slideTime"), 58.8f, 1.0e-4f);
    EXPECT_NEAR(after.at("decay"), 0.346f, 1.0e-6f);
    EXPECT_NEAR(after.at("seqBpm"), 127.1f, 1.0e-4f);
    EXPECT_EQ(after.at("s1_octave"), 2.0f);
    EXPECT_EQ(after.at("tune"), 0.0f);

    // Host sees one change per listed parameter, in ID order, without gestures.
    EXPECT_EQ(host.changedIds, listed);
    EXPECT_EQ(host.gestures, 0);

    // The preset uses no modulation source: the knob-made routings are gone and none replace them.
    EXPECT_TRUE(routingsOf(processor).empty());
}

TEST(PresetApplication, ListedRoutesBecomeTheRoutings)
{
    QuarvoAudioProcessor processor;
    addKnobRouting(processor, 0, "osc1Pan");

    const auto& preset = processor.factoryPresets.at(12); // its first LFO moves oscillator 2's pan
    processor.applyPreset(preset);
    // Applying the preset twice still leaves exactly one routing, so routings are rebuilt rather
    // than appended. The knob routing on source 0 is replaced too.
    processor.applyPreset(preset);

    const auto routings = routingsOf(processor);
    ASSERT_EQ(routings.size(), 1u);
    EXPECT_EQ(routings[0].source, 0);
    EXPECT_EQ(routings[0].targetId, "osc2Pan");
    EXPECT_NEAR(routings[0].depth, 0.35f, 1.0e-6f);
}

TEST(PresetApplication, EmptyPresetOnlyRebuildsTheRoutings)
{
    QuarvoAudioProcessor processor;
    addKnobRouting(processor, 2, "accent");
    const auto before = snapshot(processor);

    // An empty preset names no parameters: values stay the same and only the routing rebuild has
    // an effect.
    processor.applyPreset(FactoryPreset {});

    EXPECT_EQ(snapshot(processor), before);
    EXPECT_TRUE(routingsOf(processor).empty());
}

TEST(RandomizePattern, LeavesTheParametersOutsideItsReachAndStepsBeyondTheLength)
{
    QuarvoAudioProcessor processor;
    // Each value is set away from its default so that "unchanged" cannot pass merely because it
    // still holds the default.
    processor.setParamNormalized("tune", -2.5f);
    processor.setParamNormalized("volume", 0.61f);
    processor.setParamNormalized("seqBpm", 97.3f);
    processor.setParamNormalized("seqRate", 2.0f);
    // With a length of 16, steps s0 to s15 fall inside the pattern and s16 to s63 lie beyond it.
    processor.setParamNormalized("patternLength", 16.0f);
    processor.setParamNormalized("s20_noteClass", 7.0f);
    processor.setParamNormalized("s40_accent", 1.0f);
    const auto before = snapshot(processor);

    HostView host(processor);
    // A fixed seed makes the random choices the same on every run.
    processor.random.setSeed(2024);
    // All three scopes run in turn on the same processor, so the checks cover what any of them may
    // write.
    for (auto scope :
         { QuarvoAudioProcessor::RandomizeScope::Melody, QuarvoAudioProcessor::RandomizeScope::Rhythm,
           QuarvoAudioProcessor::RandomizeScope::Both })
        processor.randomizePattern(scope, 0.0f, 3);
    const auto after = snapshot(processor);

    for (const char* id :
         { "tune", "volume", "seqBpm", "seqRate", "patternLength", "useFlats", "seqRun", "seqSync" })
        EXPECT_EQ(after.at(id), before.at(id)) << id;
    for (int step = 16; step < 64; ++step)
        for (const char* field : { "_noteClass", "_octave", "_gate", "_accent", "_slide", "_tie" })
        {
            const auto id = "s" + juce::String(step) + field;
            EXPECT_EQ(after.at(id), before.at(id)) << id;
        }

    EXPECT_FALSE(host.changedIds.empty());
    EXPECT_EQ(host.gestures, 0);
    // Written values land on each parameter's grid.
    EXPECT_EQ(after.at("filterACutoff"), std::round(after.at("filterACutoff")));
}

TEST(RandomizePattern, GenreOutsideTheListRandomizesTowardTheFirst)
{
    QuarvoAudioProcessor first, outside;
    // Seeding both processors the same makes their random draws match, so any difference comes
    // from the arguments.
    first.random.setSeed(99);
    outside.random.setSeed(99);

    first.randomizePattern(QuarvoAudioProcessor::RandomizeScope::Both, 0.5f, 0);
    outside.randomizePattern(QuarvoAudioProcessor::RandomizeScope::Both, 0.0f, 7);

    // The two calls differ in both arguments, and the test requires identical results for 7 and
    // for 0.
    EXPECT_EQ(snapshot(outside), snapshot(first));
}

TEST(RandomizePattern, ModulationLockKeepsKnobRoutingsOtherwiseTheyAreRebuilt)
{
    for (bool modLocked : { true, false })
    {
        QuarvoAudioProcessor processor;
        processor.setParamNormalized("modLocked", modLocked ? 1.0f : 0.0f);
        addKnobRouting(processor, 1, "osc1Pan");
        addKnobRouting(processor, 1, "decay");
        processor.random.setSeed(5);

        processor.randomizePattern(QuarvoAudioProcessor::RandomizeScope::Both, 0.0f, 0);

        const auto routings = routingsOf(processor);
        if (modLocked)
        {
            // When modLocked is on, both knob routings survive randomizing, and the rebuild checks
            // below do not apply.
            ASSERT_EQ(routings.size(), 2u);
            continue;
        }
        // Each source has at most the one routing its route parameters describe.
        for (const auto& routing : routings)
        {
            const float target = plain(processor, "modRoute" + juce::String(routing.source) + "Target");
            EXPECT_GT(target, 0.0f);
            // The knob routing to decay must not survive when the routings are rebuilt.
            EXPECT_NE(routing.targetId, "decay");
        }
        // For each of sources 0 to 3, there is exactly one routing when its modRoute target is
        // above 0, and none otherwise.
        for (int source = 0; source < 4; ++source)
        {
            const bool routed = plain(processor, "modRoute" + juce::String(source) + "Target") > 0.0f;
            const auto count = std::count_if(routings.begin(), routings.end(),
                                             [source](const ModRouting& r) { return r.source == source; });
            EXPECT_EQ(count, routed ? 1 : 0);
        }
    }
}
