/*
 * Checks that every parameter ID a factory preset lists, the preset generator writes, or the
 * randomizer reads or writes belongs to one of the processor's parameters. Each test gathers the
 * IDs into a set and checks a few known ones or a minimum count, so that an empty gathering cannot
 * pass. It then compares the set against the layout of a freshly made processor.
 */
#include "core/ParamIDs.h"
#include "core/PluginProcessor.h"
#include "generation/FactoryPresetList.h"
#include "generation/PatchAccess.h"
#include "generation/PresetGen.h"
#include "generation/Randomizer.h"
#include "support/JuceTestEnvironment.h"

#include <gtest/gtest.h>

#include <set>

// Preset application and the randomizer skip an ID that no parameter has, so a misspelt ID
// would be lost without a sound. Every ID the generators read or write must be a parameter.
namespace
{
using IdSet = std::set<juce::String>;

// Collects the ID of each parameter of a freshly constructed processor, reading each one through
// RangedAudioParameter.
IdSet layoutIds()
{
    QuarvoAudioProcessor processor;
    IdSet ids;
    for (auto* parameter : processor.getParameters())
        ids.insert(dynamic_cast<juce::RangedAudioParameter*>(parameter)->getParameterID());
    return ids;
}

void expectAllInLayout(const IdSet& used, const char* writer)
{
    // Built once on first use and shared by all three tests. In a set, count is 0 or 1, so each
    // unknown ID fails on its own and names the writer.
    static const IdSet layout = layoutIds();
    for (const auto& id : used)
        EXPECT_EQ(layout.count(id), 1u) << writer << " uses \"" << id << "\", which is no parameter";
}

void addKeys(IdSet& ids, const FactoryPreset& preset)
{
    for (const auto& entry : preset.values)
        ids.insert(entry.first);
}

// Keeps the values written and remembers every ID read or written.
class RecordingPatch : public PatchAccess
{
public:
    // Records reads as well as writes, hence the mutable set. An ID never written reads as 0.
    float getPlainValue(const juce::String& id) const override
    {
        used.insert(id);
        const auto it = values.find(id);
        return it == values.end() ? 0.0f : it->second;
    }

    void setPlainValue(const juce::String& id, float plainValue) override
    {
        used.insert(id);
        values[id] = plainValue;
    }

    void rebuildModRoutings() override {}

    std::map<juce::String, float> values;
    mutable IdSet used;
};
} // namespace

TEST(GeneratedParameterIds, FactoryPresetsListOnlyParameters)
{
    IdSet ids;
    for (const auto& preset : getFactoryPresets())
        addKeys(ids, preset);
    // A lower bound, so that a gathering that missed most presets cannot pass the layout check
    // with a near-empty set.
    EXPECT_GT(ids.size(), 430u);
    expectAllInLayout(ids, "a factory preset");
}

TEST(GeneratedParameterIds, PresetGeneratorWritesOnlyParameters)
{
    // Every source used, drawn freely or as each genre's fixed route, with and without chords and sub.
    IdSet ids;
    for (const auto& genre : getGenreProfiles())
        for (int fixedSource = -1; fixedSource < 4; ++fixedSource)
        {
            auto profile = genre;
            // Chance 1 puts every modulation source to use. fixedSource -1 draws routes freely,
            // and 0..3 fixes that source; it is clamped to 0 only when no route is fixed.
            profile.modSourceChance = 1.0f;
            profile.hasFixedRoute = fixedSource >= 0;
            profile.fixedRouteSource = std::max(0, fixedSource);
            juce::Random random(17 + fixedSource);
            FactoryPreset preset;
            PresetGen::generateInto(preset, profile, random, 64);
            addKeys(ids, preset);
        }
    // Proves the gathering reached the second LFO and envelope, the last route, the sub and step
    // 63 of the 64.
    for (const char* written : { "lfo1_rateHz", "env1_sustain", "modRoute3Depth", "subOctave", "s63_tie" })
        EXPECT_EQ(ids.count(written), 1u) << written;
    expectAllInLayout(ids, "the preset generator");
}

TEST(GeneratedParameterIds, RandomizerReadsAndWritesOnlyParameters)
{
    IdSet ids;
    const auto genres = getGenreProfiles();
    for (int genre = 0; genre < static_cast<int>(genres.size()); ++genre)
        for (const auto scope :
             { Randomizer::Scope::Melody, Randomizer::Scope::Rhythm, Randomizer::Scope::Both })
            for (int seed = 1; seed <= 4; ++seed)
            {
                RecordingPatch patch;
                // A length of 64 lets the randomizer reach step 63, and alternating the key
                // override over the seeds runs it both on and off.
                patch.values[ParamIDs::patternLength] = 64.0f;
                patch.values[ParamIDs::keyOverrideEnabled] = seed % 2 == 0 ? 1.0f : 0.0f;
                juce::Random random(seed * 101 + genre);
                Randomizer(patch, random).run(genres[static_cast<size_t>(genre)], genre, scope);
                ids.insert(patch.used.begin(), patch.used.end());
            }
    for (const char* used : { "keyOverrideScale", "lfo0_syncRate", "lfo1_rateHz", "env1_release", "osc2Pan",
                              "modRoute3Depth", "s63_octave", "s63_tie" })
        EXPECT_EQ(ids.count(used), 1u) << used;
    expectAllInLayout(ids, "the randomizer");
}
