/*
 * Tests PresetGen directly. Calling generateSoundAndRoutes and then generateStepsWithChords on one
 * shared Random reproduces two factory presets and their chord chunks. Other tests cover step
 * rules at tie chance 1 and gate chance 0, an empty note pool, which IDs generateInto lists, and
 * the draw counts and bias of pickMusicalNote. Every test seeds its own juce::Random. Because each
 * call consumes draws in sequence, the number of draws a call takes decides every later value.
 */
#include "generation/FactoryPresetList.h"
#include "generation/PresetGen.h"

#include "StepText.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Returns a copy, so a test can change fields without touching the shared list.
GenreProfile genre(size_t index)
{
    return getGenreProfiles()[index];
}

float valueOf(const FactoryPreset& preset, const juce::String& id)
{
    const auto it = preset.values.find(id);
    return it == preset.values.end() ? -1.0e9f : it->second;
}

// Builds the step ID; for example, step 5 with "_gate" reads "s5_gate".
float stepValue(const FactoryPreset& preset, int step, const char* suffix)
{
    return valueOf(preset, "s" + juce::String(step) + suffix);
}

// One parameterised case: the genre index, seed and step count to generate, the factory entry it
// must reproduce, and the expected chunks in order.
struct ChunkCase
{
    size_t genreIndex;
    juce::int64 seed;
    int steps;
    size_t factoryIndex;
    std::vector<PresetGen::ChordChunk> chunks;
};
} // namespace

class ChordChunks : public ::testing::TestWithParam<ChunkCase>
{
};

TEST_P(ChordChunks, ChunksOfTwoFactorySeedsAndTheirPreset)
{
    const auto& c = GetParam();
    const auto profile = genre(c.genreIndex);
    juce::Random random(c.seed);
    FactoryPreset preset;
    // The order matters: the sound and routes take their draws first, and the chord steps continue
    // from that Random state; swapping the calls changes every chunk.
    PresetGen::generateSoundAndRoutes(preset, profile, random, c.steps);
    // In both cases the expected chunks tile all 64 steps (0+24, 24+16, 40+20, 60+4), even when
    // c.steps is 16.
    const auto chunks = PresetGen::generateStepsWithChords(preset, profile, random, c.steps);

    // ASSERT on equal counts lets the loop index both vectors safely.
    ASSERT_EQ(chunks.size(), c.chunks.size());
    for (size_t i = 0; i < chunks.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(chunks[i].position, c.chunks[i].position);
        EXPECT_EQ(chunks[i].length, c.chunks[i].length);
        EXPECT_EQ(chunks[i].root, c.chunks[i].root);
        EXPECT_EQ(chunks[i].chord, c.chunks[i].chord);
        EXPECT_EQ(chunks[i].halvedGate, c.chunks[i].halvedGate);
    }

    // The split calls make exactly the factory preset.
    const auto factory = getFactoryPresets()[c.factoryIndex];
    // Equal sizes plus an equal value for every factory ID means the two maps are identical.
    ASSERT_EQ(preset.values.size(), factory.values.size());
    for (const auto& [id, value] : factory.values)
        EXPECT_EQ(valueOf(preset, id), value) << id;

    // Each played note is a tone of its chunk's chord or repeats the note four played steps back.
    std::vector<int> history;
    // history runs across chunk boundaries, so "four back" can reach into the previous chunk.
    for (const auto& chunk : chunks)
        for (int s = chunk.position; s < chunk.position + chunk.length; ++s)
        {
            if (stepValue(preset, s, "_gate") != 1.0f)
                continue;
            const int note = static_cast<int>(stepValue(preset, s, "_noteClass"));
            const bool isTone = std::any_of(chunk.chord.begin(), chunk.chord.end(),
                                            [&](int offset) { return (offset + chunk.root) % 12 == note; });
            // history holds only played notes, so "four back" counts played steps, not step
            // positions.
            const bool fourBack = history.size() >= 4 && history[history.size() - 4] == note;
            EXPECT_TRUE(isTone || fourBack) << "step " << s;
            history.push_back(note);
        }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    FactorySeeds, ChordChunks,
    ::testing::Values(
        ChunkCase { 2, 2001, 16, 12,
                    { { 0, 24, 8, { 0, 4, 7 }, false },
                      { 24, 16, 5, { 0, 4, 7 }, true },
                      { 40, 20, 10, { 0, 3, 7 }, false },
                      { 60, 4, 8, { 0, 3, 7 }, true } } },
        ChunkCase { 4, 4006, 64, 29,
                    { { 0, 24, 5, { 0, 2, 7 }, false },
                      { 24, 16, 7, { 0, 2, 7 }, true },
                      { 40, 8, 10, { 0, 5, 7 }, true },
                      { 48, 12, 10, { 0, 2, 7 }, false },
                      { 60, 4, 7, { 0, 4, 7, 11 }, true } } }));
// clang-format on

TEST(ChordSteps, StepsBeyondTheLengthRestUntied)
{
    // With every rest tied, only the steps beyond the length can carry tie 0: they make no tie draw.
    auto profile = genre(2);
    profile.tieChance = 1.0f;
    juce::Random random(2001);
    FactoryPreset preset;
    PresetGen::generateInto(preset, profile, random, 16);

    // Step 0 plays. Every other step within the length either plays untied or rests tied, so its
    // gate and tie add up to exactly 1.
    EXPECT_EQ(stepValue(preset, 0, "_gate"), 1.0f);
    for (int s = 1; s < 16; ++s)
        EXPECT_EQ(stepValue(preset, s, "_gate") + stepValue(preset, s, "_tie"), 1.0f) << s;
    for (int s = 16; s < 64; ++s)
    {
        // Past the length, gate and tie are both 0.
        EXPECT_EQ(stepValue(preset, s, "_gate"), 0.0f) << s;
        EXPECT_EQ(stepValue(preset, s, "_tie"), 0.0f) << s;
    }
}

TEST(SimpleSteps, AnchorsPlayAndNothingElseAtGateChanceZero)
{
    struct Case
    {
        int rhythmCycle;
        int steps;
    };
    // A cycle of 1 makes every step an anchor; a cycle of 4 leaves only step 0.
    for (const Case c : { Case { 3, 16 }, Case { 4, 64 }, Case { 5, 32 }, Case { 7, 64 }, Case { 1, 8 } })
    {
        SCOPED_TRACE(c.rhythmCycle);
        GenreProfile profile;
        profile.gateChance = 0.0f;
        profile.tieChance = 0.0f;
        profile.rhythmCycle = c.rhythmCycle;
        juce::Random random(42);
        FactoryPreset preset;
        PresetGen::generateInto(preset, profile, random, c.steps);

        // The loop runs over all 64 steps, so steps past c.steps must rest even when they fall on
        // the cycle. For example, with cycle 3 and 16 steps, only 0, 3, ..., 15 play.
        for (int s = 0; s < 64; ++s)
        {
            // A cycle of 4 means no anchors: only step 0 is certain to play.
            const bool anchor = s == 0 || (c.rhythmCycle != 4 && s % c.rhythmCycle == 0);
            EXPECT_EQ(stepValue(preset, s, "_gate"), anchor && s < c.steps ? 1.0f : 0.0f) << s;
        }
    }
}

TEST(SimpleSteps, EmptyNotePoolRepeatsThePreviousNote)
{
    GenreProfile profile;
    profile.notePool.clear();
    juce::Random random(7);
    FactoryPreset preset;
    PresetGen::generateInto(preset, profile, random, 64);
    for (int s = 0; s < 64; ++s)
        EXPECT_EQ(stepValue(preset, s, "_noteClass"), 0.0f) << s;
}

TEST(PresetGenerator, ListsOnlyWhatItGenerates)
{
    GenreProfile profile; // default: no sub, no fixed route
    // A modSourceChance of 1 makes every one of the four sources get used.
    profile.modSourceChance = 1.0f;
    juce::Random random(3);
    FactoryPreset preset;
    PresetGen::generateInto(preset, profile, random, 32);

    // subEnabled is listed as 0, but none of the sub's own settings are.
    EXPECT_EQ(valueOf(preset, "subEnabled"), 0.0f);
    for (const char* absent : { "subLevel", "subDecay", "subOctave", "seqRun", "seqSync", "osc1Level",
                                "lfo0_triplet", "lfo1_triplet", "lfo0_pt0_x" })
        EXPECT_EQ(preset.values.count(absent), 0u) << absent;

    // Every source is used: an LFO lists five settings, an envelope five, each with target and depth.
    for (const char* id :
         { "lfo0_retrigger", "lfo1_syncRate", "env0_loop", "env1_release", "modRoute3Depth" })
        EXPECT_EQ(preset.values.count(id), 1u) << id;
    for (int r = 0; r < 4; ++r)
    {
        const float target = valueOf(preset, "modRoute" + juce::String(r) + "Target");
        const float depth = valueOf(preset, "modRoute" + juce::String(r) + "Depth");
        // Every route gets a real target and a depth within [0.2, 0.5].
        EXPECT_GT(target, 0.0f) << r;
        EXPECT_GE(depth, 0.2f) << r;
        EXPECT_LE(depth, 0.5f) << r;
    }
    // Retrigger is written as 0, and LFO 1's sync rate lies in [5, 10].
    EXPECT_EQ(valueOf(preset, "lfo0_retrigger"), 0.0f);
    const float syncRate = valueOf(preset, "lfo1_syncRate");
    EXPECT_GE(syncRate, 5.0f);
    EXPECT_LE(syncRate, 10.0f);
}

TEST(PickMusicalNote, DrawCounts)
{
    // Empty pool: the previous note and no draw at all.
    {
        // Both Random objects share a seed. If their next draws match after the call, the call
        // consumed exactly the stated number of draws, here none.
        juce::Random random(11), reference(11);
        EXPECT_EQ(PresetGen::pickMusicalNote({}, 9, true, random), 9);
        EXPECT_EQ(random.nextInt(), reference.nextInt());
    }
    // No previous note: exactly one uniform draw.
    {
        juce::Random random(11), reference(11);
        const std::vector<int> pool { 0, 3, 5, 7, 10 };
        const int note = PresetGen::pickMusicalNote(pool, 0, false, random);
        // One nextInt(5) over the pool size gives the index, so the pick equals pool[that index].
        EXPECT_EQ(note, pool[static_cast<size_t>(reference.nextInt(5))]);
        EXPECT_EQ(random.nextInt(), reference.nextInt());
    }
}

TEST(PickMusicalNote, FavoursNearNotesAndRepeatsLess)
{
    // A chromatic pool with previous note 0 and 20000 picks. Distance wraps around the octave, so
    // 11 is a semitone away from 0, just as 1 is.
    const std::vector<int> pool { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    std::array<int, 12> counts {};
    juce::Random random(99);
    for (int i = 0; i < 20000; ++i)
        ++counts[static_cast<size_t>(PresetGen::pickMusicalNote(pool, 0, true, random))];

    // Semitone neighbours (1, 11) beat the repeat, which beats the tritone.
    EXPECT_GT(counts[1], counts[0]);
    EXPECT_GT(counts[11], counts[0]);
    EXPECT_GT(counts[0], counts[6]);
    // Nearer notes win: the whole tone (2) beats the major third (4).
    EXPECT_GT(counts[2], counts[4]);
}
