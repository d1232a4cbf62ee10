/*
 * Tests GenreProfile records: the five named profiles from getGenreProfiles, the defaults of a
 * plain GenreProfile as seen through what PresetGen::generateInto writes, fixed-route settings,
 * equality, genre-specific fields, and the invariants the generator needs. Each preset is
 * generated into a fresh FactoryPreset from a juce::Random with a known seed, so every case
 * replays the same way. Drawn values are checked against inclusive ranges and pools by parameter
 * ID.
 */
#include "generation/GenreProfile.h"

#include "core/ModRouteTargets.h"
#include "generation/PresetGen.h"

#include <gtest/gtest.h>

#include <algorithm>

// Other tests pick genres by position in this list, so the order is part of the contract. The
// second call compared with operator== shows the list is rebuilt identically each time.
TEST(GenreProfiles, FiveGenresInIndexOrderAndEqualOnEveryCall)
{
    const auto profiles = getGenreProfiles();
    const std::vector<juce::String> names { "Acid House", "Tech House", "Afro House", "Techno",
                                            "Deep House" };
    ASSERT_EQ(profiles.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(profiles[i].name, names[i]);

    EXPECT_TRUE(profiles == getGenreProfiles());
}

namespace
{
// Unlike the helper in FactoryPresetTests, this one records no failure for a missing ID. The -1e9
// it returns is below every lower bound, so range checks still fail, and absence is tested with
// count instead.
float valueOf(const FactoryPreset& preset, const juce::String& id)
{
    const auto it = preset.values.find(id);
    return it == preset.values.end() ? -1.0e9f : it->second;
}

// Uses a new Random per seed and all 64 steps. generateInto fills the preset's sound, routes and
// pattern in one call.
FactoryPreset generated(const GenreProfile& profile, juce::int64 seed)
{
    juce::Random random(seed);
    FactoryPreset preset;
    PresetGen::generateInto(preset, profile, random, 64);
    return preset;
}
} // namespace

TEST(GenreProfiles, DefaultRecordDrawsItsSoundFromTheDefaultRanges)
{
    struct Case
    {
        const char* id;
        float low, high;
    };
    // Inclusive bounds for each value the default profile draws; for example, seqBpm must land in
    // [122, 128].
    const Case ranges[] {
        { "decay", 0.2f, 0.4f },
        { "accent", 0.4f, 0.65f },
        { "seqBpm", 122.0f, 128.0f },
        { "swing", 0.0f, 0.2f },
        { "slideTime", 40.0f, 90.0f },
        { "filterACutoff", 300.0f, 800.0f },
        { "filterAResonance", 0.4f, 0.7f },
        { "filterAEnvMod", 0.3f, 0.6f },
        { "filterADecay", 0.2f, 0.4f },
        { "filterBCutoff", 300.0f, 900.0f },
        { "filterBResonance", 0.3f, 0.6f },
        { "filterBEnvMod", 0.2f, 0.5f },
        { "filterBDecay", 0.2f, 0.5f },
        { "filterADrive", 0.1f, 0.3f },
        { "filterBDrive", 0.1f, 0.3f },
        { "osc1Decay", 0.2f, 0.5f },
        { "osc2Decay", 0.2f, 0.5f },
    };

    // A default-constructed profile has an empty name, and every expectation below comes from its
    // default fields.
    const GenreProfile defaults;
    EXPECT_TRUE(defaults.name.isEmpty());
    int saws = 0;
    // With p = 0.6 over 400 presets, the standard deviation of the saw fraction is sqrt(0.24 /
    // 400), about 0.0245, so the 0.06 tolerance is roughly 2.4 standard deviations.
    constexpr int presets = 400;
    // Small seeds start with small draws: take the seeds from a generator of their own.
    juce::Random seeds(77);
    for (int i = 0; i < presets; ++i)
    {
        // nextInt64 gives seeds spread over the whole 64-bit range.
        const auto seed = seeds.nextInt64();
        const auto preset = generated(defaults, seed);
        for (const auto& c : ranges)
        {
            EXPECT_GE(valueOf(preset, c.id), c.low) << c.id << " seed " << seed;
            EXPECT_LE(valueOf(preset, c.id), c.high) << c.id << " seed " << seed;
        }
        // No sub: only its switch is listed.
        EXPECT_EQ(valueOf(preset, "subEnabled"), 0.0f);
        EXPECT_EQ(preset.values.count("subLevel"), 0u);
        // A waveform of 0.0f is the saw case being counted.
        saws += valueOf(preset, "waveform") == 0.0f ? 1 : 0;
    }
    // A saw six times in ten.
    EXPECT_NEAR(static_cast<double>(saws) / presets, 0.6, 0.06);
}

TEST(GenreProfiles, DefaultRecordDrawsItsPatternFromTheDefaultPools)
{
    const GenreProfile defaults;
    for (int seed = 1; seed <= 40; ++seed)
    {
        const auto preset = generated(defaults, seed);
        for (int s = 0; s < 64; ++s)
        {
            const auto id = [s](const char* suffix) { return "s" + juce::String(s) + suffix; };
            // Rests are skipped, because only played steps must come from the note and octave
            // pools.
            if (valueOf(preset, id("_gate")) != 1.0f)
                continue;
            const int note = static_cast<int>(valueOf(preset, id("_noteClass")));
            const int octave = static_cast<int>(valueOf(preset, id("_octave")));
            EXPECT_TRUE(note == 0 || note == 3 || note == 5 || note == 7 || note == 10) << note;
            EXPECT_TRUE(octave == 0 || octave == 1) << octave;
        }
    }

    // Chunks over chords take their roots and shapes from the default material.
    auto chordProfile = defaults;
    // useChords switches generation to chord chunks. Each chunk's root must be in roots, and its
    // chord, compared as a whole vector, must be one of shapes.
    chordProfile.useChords = true;
    const std::vector<int> roots { 0, 3, 5, 7, 8, 10 };
    const std::vector<std::vector<int>> shapes { { 0, 3, 7 }, { 0, 4, 7 }, { 0, 3, 7, 10 }, { 0, 4, 7, 11 } };
    for (int seed = 1; seed <= 40; ++seed)
    {
        juce::Random random(seed);
        FactoryPreset preset;
        // Called on an empty preset without generating the sound first; only the returned chunks
        // are checked here.
        for (const auto& chunk : PresetGen::generateStepsWithChords(preset, chordProfile, random, 64))
        {
            EXPECT_NE(std::find(roots.begin(), roots.end(), chunk.root), roots.end()) << chunk.root;
            EXPECT_NE(std::find(shapes.begin(), shapes.end(), chunk.chord), shapes.end());
        }
    }

    // No anchors: with no gate chance only the first step plays.
    auto silent = defaults;
    silent.gateChance = 0.0f;
    // Step 0 plays whatever the gate chance is; all other 64 steps must rest.
    const auto preset = generated(silent, 5);
    for (int s = 0; s < 64; ++s)
        EXPECT_EQ(valueOf(preset, "s" + juce::String(s) + "_gate"), s == 0 ? 1.0f : 0.0f) << s;
}

TEST(GenreProfiles, DefaultRecordsFixedRouteSettings)
{
    struct Case
    {
        int source;
        std::vector<std::pair<const char*, float>> values;
    };
    const Case cases[] {
        { 0,
          { { "lfo0_waveform", 0.0f },
            { "lfo0_sync", 1.0f },
            { "lfo0_rateHz", 0.2f },
            { "lfo0_syncRate", 5.0f },
            { "modRoute0Target", 3.0f },
            { "modRoute0Depth", 0.3f } } },
        { 2,
          { { "env0_loop", 1.0f },
            { "env0_attack", 0.05f },
            { "env0_decay", 0.6f },
            { "env0_sustain", 0.3f },
            { "env0_release", 0.6f },
            { "modRoute2Target", 3.0f },
            { "modRoute2Depth", 0.3f } } },
    };
    for (const auto& c : cases)
    {
        GenreProfile profile;
        profile.hasFixedRoute = true;
        profile.fixedRouteSource = c.source;
        // The values are compared with exact equality, so the fixed route's settings are written
        // as constants rather than drawn from the seed.
        const auto preset = generated(profile, 9);
        for (const auto& [id, value] : c.values)
            EXPECT_EQ(valueOf(preset, id), value) << id;
    }
}

TEST(GenreProfiles, CopiesCompareEqualFieldByField)
{
    const auto profiles = getGenreProfiles();
    for (const auto& original : profiles)
    {
        // A copy compares equal; pushing one entry onto octavePool makes it differ, so operator==
        // includes that vector.
        GenreProfile copy = original;
        EXPECT_TRUE(copy == original);
        copy.octavePool.push_back(2);
        EXPECT_FALSE(copy == original);
    }
    EXPECT_FALSE(profiles[0] == profiles[1]);
}

TEST(GenreProfiles, GenreSpecificMaterial)
{
    const auto p = getGenreProfiles();
    const GenreProfile defaults;

    // The Tech House octave pool lists 0 three times and -1 once.
    EXPECT_EQ(p[1].octavePool, (std::vector<int> { 0, 0, -1, 0 }));
    EXPECT_EQ(p[2].chordRoots, defaults.chordRoots);
    EXPECT_NE(p[2].chords, defaults.chords);
    // Techno's fixedEnvAdsr differs from the default; the loop below requires the other four
    // genres to keep the default.
    EXPECT_EQ(p[3].fixedEnvAdsr, (std::array<float, 4> { 0.01f, 0.15f, 0.0f, 0.05f }));
    for (const size_t g : { 0u, 1u, 2u, 4u })
        EXPECT_EQ(p[g].fixedEnvAdsr, defaults.fixedEnvAdsr) << g;

    // Only the chord genres skip the note pool; three genres always use one source.
    const bool chords[] { false, false, true, false, true };
    const bool fixed[] { false, false, true, true, true };
    // Both arrays are indexed in the genre order from getGenreProfiles: Acid, Tech, Afro, Techno,
    // Deep House.
    for (size_t g = 0; g < 5; ++g)
    {
        EXPECT_EQ(p[g].useChords, chords[g]) << g;
        EXPECT_EQ(p[g].hasFixedRoute, fixed[g]) << g;
    }
}

TEST(GenreProfiles, InvariantsTheGeneratorRelyOn)
{
    for (const auto& p : getGenreProfiles())
    {
        // rhythmCycle must be at least 1, since the tests use it as the divisor in s % cycle.
        // fixedRouteSource must be 0 to 3, one of the four routes. The fixed target must resolve
        // to an index above 0, because a target of 0 means an unused route.
        SCOPED_TRACE(p.name);
        EXPECT_FALSE(p.octavePool.empty());
        EXPECT_GE(p.rhythmCycle, 1);
        EXPECT_GE(p.fixedRouteSource, 0);
        EXPECT_LE(p.fixedRouteSource, 3);
        EXPECT_GT(modRouteTargetIndex(p.fixedRouteTarget), 0);
        if (p.useChords)
        {
            EXPECT_FALSE(p.chordRoots.empty());
            EXPECT_FALSE(p.chords.empty());
        }
        for (const int root : p.chordRoots)
            EXPECT_GE(root, 0);
        for (const auto& chord : p.chords)
            for (const int offset : chord)
                EXPECT_GE(offset, 0);
    }
    // Pins the two indices other tests depend on: 3 in the fixed-route settings and 23 in factory
    // entry twelve.
    EXPECT_EQ(modRouteTargetIndex("filterACutoff"), 3);
    EXPECT_EQ(modRouteTargetIndex("osc2Pan"), 23);
}
