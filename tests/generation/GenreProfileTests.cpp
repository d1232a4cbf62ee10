#include "generation/GenreProfile.h"

#include "core/ModRouteTargets.h"

#include <gtest/gtest.h>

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

TEST(GenreProfiles, DefaultRecordAndItsCopy)
{
    const GenreProfile defaults;
    EXPECT_TRUE(defaults.name.isEmpty());
    EXPECT_EQ(defaults.sawChance, 0.6f);
    EXPECT_EQ(defaults.rhythmCycle, 4);
    EXPECT_EQ(defaults.notePool, (std::vector<int> { 0, 0, 0, 3, 5, 7, 10 }));
    EXPECT_EQ(defaults.chordRoots, (std::vector<int> { 0, 0, 3, 5, 7, 8, 10 }));
    EXPECT_EQ(defaults.fixedEnvAdsr, (std::array<float, 4> { 0.05f, 0.6f, 0.3f, 0.6f }));
    EXPECT_FALSE(defaults.subOn);

    GenreProfile copy = defaults;
    EXPECT_TRUE(copy == defaults);
    copy.octavePool.push_back(2);
    EXPECT_FALSE(copy == defaults);
}

TEST(GenreProfiles, GenreSpecificMaterial)
{
    const auto p = getGenreProfiles();
    const GenreProfile defaults;

    EXPECT_EQ(p[1].octavePool, (std::vector<int> { 0, 0, -1, 0 }));
    EXPECT_EQ(p[2].chordRoots, defaults.chordRoots);
    EXPECT_NE(p[2].chords, defaults.chords);
    EXPECT_EQ(p[3].fixedEnvAdsr, (std::array<float, 4> { 0.01f, 0.15f, 0.0f, 0.05f }));
    for (const size_t g : { 0u, 1u, 2u, 4u })
        EXPECT_EQ(p[g].fixedEnvAdsr, defaults.fixedEnvAdsr) << g;

    // Only the chord genres skip the note pool; three genres always use one source.
    const bool chords[] { false, false, true, false, true };
    const bool fixed[] { false, false, true, true, true };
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
    EXPECT_EQ(modRouteTargetIndex("filterACutoff"), 3);
    EXPECT_EQ(modRouteTargetIndex("osc2Pan"), 23);
}
