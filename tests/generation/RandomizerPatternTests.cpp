/*
 * Tests the pattern part of the randomizer through the RandomizerTesting helpers. randomize runs a
 * pass on a TestPatch, which keeps every write in order in writes and the current state in values,
 * and returns a value that drawsBetween compares with the start seed to count the draws used. The
 * tests check which step fields each scope writes and in what order, that anchors play and cost no
 * gate draw, that a key override keeps every note in its scale, and the exact draw count of a
 * one-step chord melody.
 */
#include "RandomizerTestPatch.h"

#include "generation/ScaleIntervals.h"

#include <gtest/gtest.h>

#include <set>

using namespace RandomizerTesting;

namespace
{
// Step index and field ("_gate", "_noteClass", ...) of a step parameter's ID, or -1.
std::pair<int, juce::String> stepField(const juce::String& id)
{
    // Needs a leading "s", a digit after it and an underscore. So "swing" and "seqLocked" give -1,
    // while "s12_noteClass" gives step 12 and field "_noteClass".
    if (!id.startsWith("s") || !id.containsChar('_') || !juce::CharacterFunctions::isDigit(id[1]))
        return { -1, {} };
    const int underscore = id.indexOfChar('_');
    return { id.substring(1, underscore).getIntValue(), id.substring(underscore) };
}

// Every lock but the sequencer's, so that only the pattern (and swing) draws.
TestPatch patternOnlyPatch(int patternLength)
{
    // All locks except seqLocked are set, and keyOverrideEnabled is on, so the pass makes no key
    // draws. Root and scale stay as TestPatch holds them unless a test sets them.
    TestPatch patch;
    for (const auto& lock : lockIds())
        if (lock != "seqLocked")
            patch.set(lock, 1.0f);
    patch.set("keyOverrideEnabled", 1.0f);
    patch.set("patternLength", static_cast<float>(patternLength));
    return patch;
}
} // namespace

TEST(RandomizerPattern, ScopeAndPatternLengthDecideWhichStepFieldsChange)
{
    using Scope = Randomizer::Scope;
    // 3 scopes x 2 lengths x 2 genres x 2 seeds gives 24 runs.
    for (auto scope : { Scope::Melody, Scope::Rhythm, Scope::Both })
        for (int length : { 16, 1 })
            for (int genreIndex : { 0, 2 }) // scale melody, chord melody
                for (juce::int64 seed : { 3, 1234 })
                {
                    SCOPED_TRACE("scope " + juce::String(static_cast<int>(scope)) + " length "
                                 + juce::String(length) + " genre " + juce::String(genreIndex) + " seed "
                                 + juce::String(seed));
                    TestPatch patch;
                    // A length of 1 checks that only step 0 is ever written.
                    patch.set("patternLength", static_cast<float>(length));
                    randomize(patch, genre(genreIndex), genreIndex, scope, juce::Random(seed));

                    const bool rhythm = scope != Scope::Melody;
                    const bool melody = scope != Scope::Rhythm;
                    // Each step keeps a set of written field suffixes, so the counts below test
                    // whether a field was written at all, not how many times.
                    std::vector<std::set<juce::String>> written(64);
                    int lastRhythmWrite = -1;
                    int firstNoteWrite = -1;
                    for (int i = 0; i < static_cast<int>(patch.writes.size()); ++i)
                    {
                        const auto [step, field] = stepField(patch.writes[static_cast<size_t>(i)].first);
                        if (step < 0)
                            continue;
                        // A write at or past the length fails. Lengths are at most 16, so
                        // written[step] also stays inside its 64 entries.
                        ASSERT_LT(step, length);
                        written[static_cast<size_t>(step)].insert(field);
                        const bool noteField = field == "_noteClass" || field == "_octave";
                        if (noteField && firstNoteWrite < 0)
                            firstNoteWrite = i;
                        if (!noteField)
                            lastRhythmWrite = i;
                    }

                    for (int step = 0; step < length; ++step)
                    {
                        const auto& fields = written[static_cast<size_t>(step)];
                        const auto gate = "s" + juce::String(step) + "_gate";
                        // plays matters only when the rhythm is drawn; in melody scope no gate is
                        // written, so no accent or slide is expected.
                        const bool plays = rhythm && patch.values.at(gate) > 0.5f;
                        EXPECT_EQ(fields.count("_gate"), rhythm ? 1u : 0u);
                        EXPECT_EQ(fields.count("_tie"), rhythm ? 1u : 0u);
                        // A rest keeps its accent and slide; a played step is never tied.
                        EXPECT_EQ(fields.count("_accent"), plays ? 1u : 0u);
                        EXPECT_EQ(fields.count("_slide"), plays ? 1u : 0u);
                        if (plays)
                        {
                            EXPECT_EQ(patch.values.at("s" + juce::String(step) + "_tie"), 0.0f);
                        }
                        EXPECT_EQ(fields.count("_noteClass"), melody ? 1u : 0u);
                        if (!melody)
                        {
                            EXPECT_EQ(fields.count("_octave"), 0u);
                        }
                    }

                    if (rhythm && melody)
                    {
                        // Every rhythm write must come before the first note write.
                        EXPECT_LT(lastRhythmWrite, firstNoteWrite);
                    }
                }
}

// Anchors play without a gate draw: the draw count of a rhythm pass follows from its gates.
TEST(RandomizerPattern, AnchorsAlwaysPlayAndDrawNoGate)
{
    struct AnchorCase
    {
        int genreIndex;
        int cycle;
    };
    // Genres 2 and 3 have anchor cycles 3 and 5; genre 0 has a cycle of 4, which means no anchors.
    for (const auto& c : { AnchorCase { 2, 3 }, AnchorCase { 3, 5 }, AnchorCase { 0, 4 } })
    {
        bool stepZeroRested = false;
        for (juce::int64 seed = 1; seed <= 40; ++seed)
        {
            SCOPED_TRACE("genre " + juce::String(c.genreIndex) + " seed " + juce::String(seed));
            const auto profile = genre(c.genreIndex);
            // Guards that the profile still has the cycle the case assumes.
            ASSERT_EQ(profile.rhythmCycle, c.cycle);

            // Every panel except the sequencer is locked, so only swing and the 64 steps draw.
            TestPatch patch = patternOnlyPatch(64);
            const auto endSeed =
                randomize(patch, profile, c.genreIndex, Randomizer::Scope::Rhythm, juce::Random(seed));

            int expectedDraws = 1; // swing
            for (int step = 0; step < 64; ++step)
            {
                const bool anchor = c.cycle != 4 && step % c.cycle == 0;
                const bool plays = patch.values.at("s" + juce::String(step) + "_gate") > 0.5f;
                if (anchor)
                {
                    EXPECT_TRUE(plays) << "step " << step;
                }
                // Each step costs one draw, plus a gate draw unless it is an anchor, plus 2 if it
                // plays or 1 if it rests. So a played anchor costs 3, a resting non-anchor 3, and
                // a played non-anchor 4.
                expectedDraws += 1 + (anchor ? 0 : 1) + (plays ? 2 : 1);
            }
            // Collected over all 40 seeds, so a single resting step 0 is enough to set it.
            stepZeroRested = stepZeroRested || patch.values.at("s0_gate") < 0.5f;
            EXPECT_EQ(drawsBetween(seed, endSeed), expectedDraws);
        }
        // A cycle of 4 means no anchors at all, so step 0 may rest.
        EXPECT_EQ(stepZeroRested, c.cycle == 4);
    }
}

// Without chords and passing notes, every note (four-back repeats included) lies in the key.
TEST(RandomizerPattern, KeyOverrideKeepsNotesInTheScale)
{
    GenreProfile plain; // no chords, no passing notes
    ASSERT_FALSE(plain.useChords);
    ASSERT_EQ(plain.passingNoteChance, 0.0f);

    struct KeyCase
    {
        int root;
        int scale;
    };
    // Pairs of key root and scale index. A note is in the key when it equals (interval + root) %
    // 12; for example, root 11 with interval 2 gives 1.
    for (const auto& key : { KeyCase { 0, 0 }, KeyCase { 2, 6 }, KeyCase { 9, 3 }, KeyCase { 11, 9 } })
    {
        std::set<int> inKey;
        for (int interval : scaleIntervals(key.scale))
            inKey.insert((interval + key.root) % 12);

        std::set<int> seen;
        for (juce::int64 seed = 1; seed <= 25; ++seed)
        {
            TestPatch patch = patternOnlyPatch(64);
            patch.set("keyOverrideRoot", static_cast<float>(key.root));
            patch.set("keyOverrideScale", static_cast<float>(key.scale));
            randomize(patch, plain, 0, Randomizer::Scope::Melody, juce::Random(seed));

            for (int step = 0; step < 64; ++step)
                seen.insert(static_cast<int>(patch.values.at("s" + juce::String(step) + "_noteClass")));
        }
        // Equality means no note left the key, and across 25 runs of 64 steps every note of the
        // key appeared.
        EXPECT_EQ(seen, inKey) << "root " << key.root << " scale " << key.scale;
    }
}

TEST(RandomizerPattern, ChordMelodyOfOneStepIsOneChunkOfOneStep)
{
    for (juce::int64 seed = 1; seed <= 20; ++seed)
    {
        // A one-step pattern with genre 4, which uses chords.
        TestPatch patch = patternOnlyPatch(1);
        const auto endSeed = randomize(patch, genre(4), 4, Randomizer::Scope::Melody, juce::Random(seed));

        // swing, three chunk draws, then one melody step: spare, a first pick (one draw),
        // the passing-note draw and the octave chance, plus its pick when it hits.
        const bool octaveWritten = patch.values.count("s0_octave") > 0;
        // Swing, 3 chunk draws and 4 step draws make 8, or 9 when the octave pick also ran.
        EXPECT_EQ(drawsBetween(seed, endSeed), 1 + 3 + 4 + (octaveWritten ? 1 : 0));
        // Nothing is written past step 0.
        EXPECT_EQ(patch.values.count("s1_noteClass"), 0u);
    }
}
