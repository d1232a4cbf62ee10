/*
 * Checks the factory preset list from getFactoryPresets: thirty entries in a fixed name and genre
 * order, two entries whose values and step texts are pinned bit for bit, a pattern length equal to
 * the number that ends each name, identical output on a second call, anchor gates in the six
 * Techno entries, and the state of steps past each pattern. presets() builds the list once and
 * every test reads that cached copy. Values are looked up by parameter ID in each preset's values
 * map, and steps are compared as the strings stepText produces.
 */
#include "generation/FactoryPresetList.h"

#include "StepText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The function-local static runs getFactoryPresets only on first use, so every test shares one
// vector; IdenticalOnEveryCallBitForBit compares a fresh call against this cached copy.
const std::vector<FactoryPreset>& presets()
{
    static const auto list = getFactoryPresets();
    return list;
}

// A missing ID fails the current test through EXPECT_NE, with the ID as the message, and returns
// -1e9, which no checked value equals. The caller's own check therefore fails as well, instead of
// dereferencing end().
float valueOf(const FactoryPreset& preset, const juce::String& id)
{
    const auto it = preset.values.find(id);
    EXPECT_NE(it, preset.values.end()) << id;
    return it == preset.values.end() ? -1.0e9f : it->second;
}

// Compares the stored bytes rather than using ==, so 0.0f and -0.0f differ and a NaN matches
// itself; pinned values must agree to the last bit, with no tolerance.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// One pinned parameter: its ID and the exact float it must hold.
struct KnownValue
{
    const char* id;
    float value;
};

// gtest builds the failure message only when the check fails, so the second valueOf call runs only
// then; a missing ID then reports two failures.
void expectValues(const FactoryPreset& preset, std::initializer_list<KnownValue> checks)
{
    for (const auto& check : checks)
        EXPECT_TRUE(sameBits(valueOf(preset, check.id), check.value))
            << check.id << ": " << valueOf(preset, check.id) << " != " << check.value;
}

// Only the first steps.size() steps are compared; any later steps go unchecked.
void expectSteps(const FactoryPreset& preset, const std::vector<std::string>& steps)
{
    for (size_t s = 0; s < steps.size(); ++s)
        EXPECT_EQ(stepText(preset, static_cast<int>(s)), steps[s]) << "step " << s;
}
} // namespace

// Order matters: other tests index presets() by position (0, 12 and 18 to 23). Each genre has six
// entries, two each with the trailing numbers 16, 32 and 64.
TEST(FactoryPresets, NamesAndGenresOfAllThirty)
{
    const std::vector<std::pair<const char*, const char*>> expected {
        { "Quarvo Classic 16", "Acid House" },    { "Resonant Roller 16", "Acid House" },
        { "Squelch Machine 32", "Acid House" },   { "Quarvo Fury 32", "Acid House" },
        { "Chicago Warehouse 64", "Acid House" }, { "Acid Rain 64", "Acid House" },
        { "Groove Bounce 16", "Tech House" },     { "Deep Pulse 16", "Tech House" },
        { "Club Standard 32", "Tech House" },     { "Peak Time 32", "Tech House" },
        { "Warehouse Groove 64", "Tech House" },  { "Late Night Roller 64", "Tech House" },
        { "Shuffled Roots 16", "Afro House" },    { "Warm Bounce 16", "Afro House" },
        { "Tribal Pulse 32", "Afro House" },      { "Sundown Groove 32", "Afro House" },
        { "Earthy Swing 64", "Afro House" },      { "Savanna Bass 64", "Afro House" },
        { "Driving 16ths 16", "Techno" },         { "Industrial Grind 16", "Techno" },
        { "Concrete Pulse 32", "Techno" },        { "Dark Matter 32", "Techno" },
        { "Rave Engine 64", "Techno" },           { "Steel Foundry 64", "Techno" },
        { "Late Night Vibes 16", "Deep House" },  { "Soft Focus 16", "Deep House" },
        { "Velvet Groove 32", "Deep House" },     { "Moonlight Bounce 32", "Deep House" },
        { "Chill Pulse 64", "Deep House" },       { "Deep Blue 64", "Deep House" },
    };
    // ASSERT ends the test on a size mismatch, so presets()[i] in the loop cannot run past the
    // end.
    ASSERT_EQ(presets().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(presets()[i].name, expected[i].first) << i;
        EXPECT_EQ(presets()[i].genre, expected[i].second) << i;
    }
}

TEST(FactoryPresets, EntryZeroKeepsItsValuesAndSteps)
{
    const auto& preset = presets()[0];
    // All four route targets are 0, meaning no routes, so the loop below expects no depth entries.
    expectValues(preset, { { "waveform", 0.0f },
                           { "decay", 0.34639066f },
                           { "accent", 0.71802163f },
                           { "slideTime", 58.777405f },
                           { "filterACutoff", 428.00668f },
                           { "filterAResonance", 0.8228291f },
                           { "filterBCutoff", 410.09137f },
                           { "seqBpm", 127.052216f },
                           { "swing", 0.14806299f },
                           { "subLevel", 0.80971164f },
                           { "subDecay", 0.17620924f },
                           { "modRoute0Target", 0.0f },
                           { "modRoute1Target", 0.0f },
                           { "modRoute2Target", 0.0f },
                           { "modRoute3Target", 0.0f } });
    // A route whose target is 0 stores no depth key, so the count must be zero for each of the
    // four.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(preset.values.count("modRoute" + juce::String(r) + "Depth"), 0u) << r;

    // Sixteen texts, one for each step of this 16-step pattern.
    expectSteps(preset, { "7/0", "0/2", "3/0 A", "-", "-", "5/1 S", "-", "7/2", "10/1 S", "3/0", "-", "7/1 A",
                          "- T", "7/-1 A S", "3/0", "3/0 A S" });
}

TEST(FactoryPresets, EntryTwelveKeepsItsValuesAndSteps)
{
    // Entry 12 is the first Afro House entry; route 0 carries target 23 with depth 0.35, and
    // routes 1 to 3 keep target 0.
    const auto& preset = presets()[12];
    expectValues(preset, { { "filterACutoff", 719.6771f },
                           { "seqBpm", 120.95301f },
                           { "swing", 0.453188f },
                           { "lfo0_waveform", 1.0f },
                           { "lfo0_sync", 0.0f },
                           { "lfo0_rateHz", 0.12f },
                           { "lfo0_syncRate", 5.0f },
                           { "lfo0_retrigger", 0.0f },
                           { "modRoute0Target", 23.0f },
                           { "modRoute0Depth", 0.35f },
                           { "modRoute1Target", 0.0f },
                           { "modRoute2Target", 0.0f },
                           { "modRoute3Target", 0.0f } });
    // Sources that are not used list nothing: routes 1 to 3 have no depth, and LFO 1 and envelope
    // 0 have no settings.
    for (const char* unused :
         { "modRoute1Depth", "modRoute2Depth", "modRoute3Depth", "lfo1_waveform", "env0_loop" })
        EXPECT_EQ(preset.values.count(unused), 0u) << unused;

    expectSteps(preset, { "3/0 S", "8/0", "0/0", "8/0 A", "-", "0/0", "-", "-", "8/0", "-", "0/0", "3/0 S",
                          "8/0", "3/0 A", "-", "-" });
}

TEST(FactoryPresets, PatternLengthIsTheNumberInTheName)
{
    for (const auto& preset : presets())
    {
        SCOPED_TRACE(preset.name);
        // Takes the text after the last space, so "Acid Rain 64" gives "64" and getIntValue
        // returns 64; patternLength must then be exactly 64.0f.
        const int inName = preset.name.fromLastOccurrenceOf(" ", false, false).getIntValue();
        EXPECT_EQ(valueOf(preset, "patternLength"), static_cast<float>(inName));
        EXPECT_EQ(valueOf(preset, "seqRate"), 1.0f);
        // Only generated parameters are listed: the sound, the routes and 64 x 6 step values.
        EXPECT_GE(preset.values.size(), 418u);
        // The 64 x 6 step values account for 384 entries, so these bounds leave 34 to 58 entries
        // for the sound and routes.
        EXPECT_LE(preset.values.size(), 442u);
        // Every one of the 64 steps lists a tie, even when the pattern is shorter, so the set of
        // step entries is the same in every preset.
        for (int s = 0; s < 64; ++s)
            EXPECT_EQ(preset.values.count("s" + juce::String(s) + "_tie"), 1u) << s;
    }
}

TEST(FactoryPresets, IdenticalOnEveryCallBitForBit)
{
    // A second, uncached call must give the same keys in the same order with identical bits, so
    // generation is deterministic.
    const auto again = getFactoryPresets();
    ASSERT_EQ(again.size(), presets().size());
    for (size_t i = 0; i < again.size(); ++i)
    {
        // ASSERT on equal sizes keeps iterator a from running past end() while it walks in step
        // with the cached map.
        ASSERT_EQ(again[i].values.size(), presets()[i].values.size()) << i;
        // Both maps iterate in sorted key order, so matching keys at every position means the key
        // sets are identical.
        auto a = again[i].values.begin();
        for (const auto& [id, value] : presets()[i].values)
        {
            EXPECT_EQ(a->first, id);
            EXPECT_TRUE(sameBits(a->second, value)) << presets()[i].name << " " << id;
            ++a;
        }
    }
}

TEST(FactoryPresets, TechnoAnchorsFollowEachPresetsCycle)
{
    // Entries 18 to 23 are the six Techno presets, and cycles[i] is each one's anchor spacing. For
    // example, "Driving 16ths 16" with cycle 3 must gate steps 0, 3, 6, 9, 12 and 15.
    const int cycles[] { 3, 5, 3, 5, 7, 5 };
    for (int i = 0; i < 6; ++i)
    {
        const auto& preset = presets()[static_cast<size_t>(18 + i)];
        SCOPED_TRACE(preset.name);
        const int length = static_cast<int>(valueOf(preset, "patternLength"));
        for (int s = 0; s < length; s += cycles[i])
            EXPECT_EQ(valueOf(preset, "s" + juce::String(s) + "_gate"), 1.0f) << s;
    }
}

TEST(FactoryPresets, StepsBeyondThePatternRestOnTheLastPlayedNote)
{
    for (const auto& preset : presets())
    {
        SCOPED_TRACE(preset.name);
        const int length = static_cast<int>(valueOf(preset, "patternLength"));
        // -1 means no played step was found. ASSERT returns from the whole test, so a preset that
        // never plays also ends the checks of every later preset.
        int lastPlayed = -1;
        for (int s = 0; s < length; ++s)
            if (valueOf(preset, "s" + juce::String(s) + "_gate") == 1.0f)
                lastPlayed = s;
        ASSERT_GE(lastPlayed, 0);

        const juce::String last = "s" + juce::String(lastPlayed);
        // Example: with length 16 and last played step 14, steps 16 to 63 must have gate 0 and
        // carry the noteClass and octave of s14.
        for (int s = length; s < 64; ++s)
        {
            const juce::String id = "s" + juce::String(s);
            EXPECT_EQ(valueOf(preset, id + "_gate"), 0.0f) << s;
            EXPECT_EQ(valueOf(preset, id + "_noteClass"), valueOf(preset, last + "_noteClass")) << s;
            EXPECT_EQ(valueOf(preset, id + "_octave"), valueOf(preset, last + "_octave")) << s;
        }
    }
}
