/*
 * Tests the sound, key and modulation passes of the randomizer through TestPatch. A lock skips its
 * panel's writes and exactly that panel's draws, and the key override replaces the two key draws.
 * The tests also check that detunes follow the scale, that out-of-reach parameters are never
 * written, that an oscillator always stays on, that unused mod sources get no depth with routings
 * rebuilt once, and that master and sub values replay from the same Random. panelOf sorts
 * parameter IDs into panels so a run's writes can be split. Many tests compare one run with
 * another started at advanced(seed, n), which relies on the panels drawing in a fixed order.
 */
#include "RandomizerTestPatch.h"

#include <gtest/gtest.h>

#include <set>

using namespace RandomizerTesting;

namespace
{
// One value per lockable panel, plus Other for IDs no test assigns to a panel.
enum class Panel
{
    Master,
    Filter,
    Osc1,
    Osc2,
    Sub,
    Limiter,
    Seq,
    Mod,
    Other
};

// The checks run in order and the first match wins: "filterBDrive" is Filter, "s3_gate" is Seq,
// and "seqLocked" and "<rebuild>" fall through to Other.
Panel panelOf(const juce::String& id)
{
    static const std::set<juce::String> master { "decay", "accent", "slideTime", "waveform" };
    if (master.count(id) > 0)
        return Panel::Master;
    if (id.startsWith("filter") || id.endsWith("Route"))
        return Panel::Filter;
    if (id.startsWith("osc1"))
        return Panel::Osc1;
    if (id.startsWith("osc2"))
        return Panel::Osc2;
    if (id.startsWith("sub"))
        return Panel::Sub;
    if (id == "limiterThreshold")
        return Panel::Limiter;
    // Any ID that starts with "s" and contains an underscore counts as a step field. Sub IDs are
    // tested earlier, so they never land here.
    if (id == "swing" || (id.startsWith("s") && id.containsChar('_')))
        return Panel::Seq;
    if (id.startsWith("modRoute") || id.startsWith("lfo") || id.startsWith("env"))
        return Panel::Mod;
    return Panel::Other;
}

// The locks in lockedInBoth are set in both runs, so the panel under test is the first to draw
// from the seed and its draw count lines up with advanced(seed, draws).
struct LockCase
{
    const char* lock;
    Panel panel;
    std::vector<const char*> lockedInBoth; // every panel that would draw before this one
    int draws;                             // draws the panel makes; -1: measure them
};

// clang-format off
const std::vector<LockCase> lockCases {
    { "masterLocked", Panel::Master, {}, 5 },
    { "filterLocked", Panel::Filter, { "masterLocked" }, 16 },
    // Oscillator 2's switch draws come between oscillator 1's switch and its settings.
    { "osc1Locked", Panel::Osc1, { "masterLocked", "filterLocked", "osc2Locked" }, 7 },
    { "osc2Locked", Panel::Osc2, { "masterLocked", "filterLocked", "osc1Locked" }, 7 },
    { "subLocked", Panel::Sub, { "masterLocked", "filterLocked", "osc1Locked", "osc2Locked" }, 6 },
    { "limiterLocked", Panel::Limiter, { "masterLocked", "filterLocked", "osc1Locked", "osc2Locked", "subLocked" }, 1 },
    // Swing draws before the modulation; the pattern comes last.
    { "seqLocked", Panel::Seq,
      { "masterLocked", "filterLocked", "osc1Locked", "osc2Locked", "subLocked", "limiterLocked" }, 1 },
    { "modLocked", Panel::Mod,
      { "masterLocked", "filterLocked", "osc1Locked", "osc2Locked", "subLocked", "limiterLocked", "seqLocked" }, -1 },
};
// clang-format on

TestPatch keyedPatch()
{
    // The key override is on with root 2 and scale 1, so no key draws come before the panels.
    TestPatch patch;
    patch.set("keyOverrideEnabled", 1.0f);
    patch.set("keyOverrideRoot", 2.0f);
    patch.set("keyOverrideScale", 1.0f);
    return patch;
}
} // namespace

// A locked panel writes nothing and makes none of its draws: starting the locked run exactly
// that many draws later reproduces every other write of the unlocked run, value for value.
TEST(RandomizerLocks, LockedPanelKeepsItsValuesAndSkipsExactlyItsDraws)
{
    for (const auto& c : lockCases)
    {
        // Each lock case runs for genres 0, 2 and 3 with two seeds each.
        for (int genreIndex : { 0, 2, 3 })
        {
            for (juce::int64 seed : { 11, 4242 })
            {
                SCOPED_TRACE(juce::String(c.lock) + " genre " + juce::String(genreIndex) + " seed "
                             + juce::String(seed));
                const auto profile = genre(genreIndex);

                TestPatch start = keyedPatch();
                for (const char* lock : c.lockedInBoth)
                    start.set(lock, 1.0f);

                TestPatch unlocked = start;
                // The unlocked run gives the reference writes and, through its end value, the draw
                // count when the case asks for it to be measured.
                const auto endSeed =
                    randomize(unlocked, profile, genreIndex, Randomizer::Scope::Both, juce::Random(seed));

                int draws = c.draws;
                // For modulation, every earlier lock is set and it draws last, so the whole run's
                // draw count belongs to that panel.
                if (draws < 0)
                    draws = drawsBetween(seed, endSeed);
                ASSERT_GE(draws, 0);

                // The locked run starts from what the unlocked run gave this panel.
                TestPatch locked = start;
                // Later panels can read this panel's values (modulation checks osc2Enabled, for
                // example), so the locked run starts with the same inputs.
                locked.set(c.lock, 1.0f);
                bool panelWritten = false;
                for (const auto& [id, value] : unlocked.writes)
                    if (panelOf(id) == c.panel)
                    {
                        locked.set(id, value);
                        panelWritten = true;
                    }
                // Guards that the panel really wrote something; otherwise the comparison would
                // pass without testing anything.
                ASSERT_TRUE(panelWritten);
                const auto before = locked.values;

                // advanced(seed, draws) skips exactly the draws the locked panel would have made.
                randomize(locked, profile, genreIndex, Randomizer::Scope::Both, advanced(seed, draws));

                std::vector<std::pair<juce::String, float>> expected;
                for (const auto& w : unlocked.writes)
                    if (w.first == "<rebuild>" ? c.panel != Panel::Mod : panelOf(w.first) != c.panel)
                        expected.push_back(w);

                // The writes must match in both value and order.
                EXPECT_EQ(locked.writes, expected);
                // Each of the locked panel's values must be left as it was before the run.
                for (const auto& [id, value] : before)
                {
                    if (panelOf(id) == c.panel)
                    {
                        EXPECT_EQ(locked.values.at(id), value) << id;
                    }
                }
            }
        }
    }
}

TEST(RandomizerLocks, AllLocksOnWritesNothingAndDrawsOnlyTheKey)
{
    for (bool keyOverride : { false, true })
    {
        TestPatch patch;
        patch.set("keyOverrideEnabled", keyOverride ? 1.0f : 0.0f);
        for (const auto& lock : lockIds())
            patch.set(lock, 1.0f);

        const juce::int64 seed = 77;
        // With every lock set, nothing is written and routings are not rebuilt. Only the two key
        // draws remain, and the override removes even those.
        const auto endSeed = randomize(patch, genre(0), 0, Randomizer::Scope::Both, juce::Random(seed));

        EXPECT_TRUE(patch.writes.empty());
        EXPECT_EQ(patch.rebuilds, 0);
        EXPECT_EQ(drawsBetween(seed, endSeed), keyOverride ? 0 : 2);
    }
}

// With the override the key is read, not drawn: the pass equals one that drew the same key
// two draws earlier.
TEST(RandomizerKey, OverrideReplacesExactlyTheTwoKeyDraws)
{
    for (int genreIndex = 0; genreIndex < 5; ++genreIndex)
    {
        for (juce::int64 seed : { 5, 31337, 900001 })
        {
            SCOPED_TRACE("genre " + juce::String(genreIndex) + " seed " + juce::String(seed));
            const auto profile = genre(genreIndex);

            TestPatch drawn;
            randomize(drawn, profile, genreIndex, Randomizer::Scope::Both, juce::Random(seed));

            // Replays the first two draws as the key, each a nextInt(12): first the root, then the
            // scale.
            juce::Random keyDraws(seed);
            const int root = keyDraws.nextInt(12);
            const int scale = keyDraws.nextInt(12);

            TestPatch overridden;
            overridden.set("keyOverrideEnabled", 1.0f);
            overridden.set("keyOverrideRoot", static_cast<float>(root));
            overridden.set("keyOverrideScale", static_cast<float>(scale));
            // Advancing by 2 lines up the rest of the sequence. Identical writes also show that
            // the key itself is never written.
            randomize(overridden, profile, genreIndex, Randomizer::Scope::Both, advanced(seed, 2));

            EXPECT_EQ(overridden.writes, drawn.writes);
        }
    }
}

TEST(RandomizerKey, DetunesAreOctavesAndFifthsOnlyWhenTheScaleHasAFifth)
{
    struct ScaleCase
    {
        int scale;
        std::set<float> allowed;
    };
    const std::vector<ScaleCase> cases { { 8, { 0.0f, -12.0f, 12.0f } },  // Locrian
                                         { 10, { 0.0f, -12.0f, 12.0f } }, // Hexatonic
                                         { 11, { 0.0f, -12.0f, 12.0f, 7.0f, -7.0f } } };

    for (const auto& c : cases)
    {
        std::set<float> seen;
        // 200 seeds with two oscillators each; set equality demands that every allowed detune
        // appears and no other value does.
        for (juce::int64 seed = 1; seed <= 200; ++seed)
        {
            TestPatch patch;
            patch.set("keyOverrideEnabled", 1.0f);
            patch.set("keyOverrideScale", static_cast<float>(c.scale));
            randomize(patch, genre(1), 1, Randomizer::Scope::Both, juce::Random(seed));
            seen.insert(patch.values.at("osc1Detune"));
            seen.insert(patch.values.at("osc2Detune"));
        }
        EXPECT_EQ(seen, c.allowed) << "scale " << c.scale;
    }
}

TEST(RandomizerSound, NeverWritesTheParametersOutsideItsReach)
{
    // Beyond the fixed IDs, any lock, latency, "_pt", retrigger, triplet or sustain parameter is
    // out of reach.
    const auto outsideReach = [](const juce::String& id) {
        // clang-format off
        static const std::set<juce::String> fixed {
            "tune",        "volume",      "useFlats",   "phase",           "osc2Waveform",       "osc2Phase",
            "subWaveform", "subPan",      "keyOverrideEnabled", "keyOverrideRoot", "keyOverrideScale", "seqRun",
            "seqSync",     "seqRate",     "seqBpm",     "patternLength"
        };
        // clang-format on
        return fixed.count(id) > 0 || id.endsWith("Locked") || id.contains("Latency") || id.contains("_pt")
               || id.endsWith("_retrigger") || id.endsWith("_triplet") || id.endsWith("_sustain");
    };

    for (int genreIndex = 0; genreIndex < 5; ++genreIndex)
        for (auto scope : { Randomizer::Scope::Melody, Randomizer::Scope::Rhythm, Randomizer::Scope::Both })
            for (juce::int64 seed = 1; seed <= 20; ++seed)
            {
                TestPatch patch;
                patch.set("patternLength", 16.0f);
                randomize(patch, genre(genreIndex), genreIndex, scope, juce::Random(seed));
                // A pass that wrote nothing would let the loop below pass without checking
                // anything.
                ASSERT_FALSE(patch.writes.empty());
                for (const auto& w : patch.writes)
                    EXPECT_FALSE(outsideReach(w.first)) << w.first;
            }
}

TEST(RandomizerSound, NeverLeavesBothOscillatorsOff)
{
    // Oscillator 2 locked and off: whenever oscillator 1 draws "off" it is switched on anyway.
    for (juce::int64 seed = 1; seed <= 300; ++seed)
    {
        TestPatch patch;
        patch.set("osc2Locked", 1.0f);
        patch.set("osc1Enabled", 0.0f);
        randomize(patch, genre(0), 0, Randomizer::Scope::Both, juce::Random(seed));
        // Over all 300 seeds, oscillator 1 ends enabled.
        EXPECT_EQ(patch.values.at("osc1Enabled"), 1.0f);
    }
}

TEST(RandomizerModulation, UnusedSourcesGetNoTargetAndRoutingsAreRebuiltOnce)
{
    for (int genreIndex = 0; genreIndex < 5; ++genreIndex)
        for (juce::int64 seed = 1; seed <= 30; ++seed)
        {
            TestPatch patch;
            randomize(patch, genre(genreIndex), genreIndex, Randomizer::Scope::Both, juce::Random(seed));
            // A full pass rebuilds the routings exactly once.
            EXPECT_EQ(patch.rebuilds, 1);

            for (int source = 0; source < 4; ++source)
            {
                // values.at throws if the key is missing, so every target must be written; a depth
                // is written only when the target is nonzero.
                const auto target = patch.values.at("modRoute" + juce::String(source) + "Target");
                const bool depthWritten = patch.values.count("modRoute" + juce::String(source) + "Depth") > 0;
                EXPECT_EQ(depthWritten, target != 0.0f);
            }
        }
}

// "Afro House" routes its first LFO to oscillator 2's pan; with oscillator 2 off that target
// is not offered and the LFO, when used, draws another one.
TEST(RandomizerModulation, FixedTargetOfASilentSourceIsNotUsed)
{
    // 23 matches modRouteTargetIndex("osc2Pan") as pinned in GenreProfileTests.
    const int osc2Pan = 23;
    bool sawFixed = false;
    for (juce::int64 seed = 1; seed <= 200; ++seed)
    {
        for (bool osc2On : { false, true })
        {
            TestPatch patch;
            patch.set("osc2Locked", 1.0f);
            patch.set("osc2Enabled", osc2On ? 1.0f : 0.0f);
            randomize(patch, genre(2), 2, Randomizer::Scope::Both, juce::Random(seed));
            const auto target = patch.values.at("modRoute0Target");
            // With oscillator 2 off, route 0 never gets 23. With it on, a used route must carry
            // that fixed target.
            if (!osc2On)
            {
                EXPECT_NE(target, static_cast<float>(osc2Pan));
            }
            else if (target != 0.0f)
            {
                EXPECT_EQ(target, static_cast<float>(osc2Pan));
                sawFixed = true;
            }
        }
    }
    // Guards that at least one of the 200 seeds actually used the route.
    EXPECT_TRUE(sawFixed);
}

// Replays the draws of a panel that runs alone: values and their order follow the sequence.
TEST(RandomizerSound, MasterAndSubDrawInTheirOrder)
{
    const auto profile = genre(0);
    for (juce::int64 seed : { 8, 1000003 })
    {
        TestPatch patch = keyedPatch();
        // Every lock except master and sub is set and the key override is on, so only these two
        // panels draw, master first.
        for (const auto& lock : lockIds())
            if (lock != "masterLocked" && lock != "subLocked")
                patch.set(lock, 1.0f);
        randomize(patch, profile, 0, Randomizer::Scope::Both, juce::Random(seed));

        juce::Random r(seed);
        const auto range = [&r](GenreProfile::Range pair) {
            // Maps one draw into the range: low + (high - low) * nextFloat, so 0.2 to 0.4 with a
            // draw of 0.5 gives 0.3.
            return (pair.high - pair.low) * r.nextFloat() + pair.low;
        };
        const auto fixed = [&r](float low, float high) { return (high - low) * r.nextFloat() + low; };

        std::vector<std::pair<juce::String, float>> expected;
        expected.emplace_back("decay", range(profile.decayRange));
        expected.emplace_back("accent", range(profile.accentRange));
        expected.emplace_back("slideTime", range(profile.slideTimeRange));
        // This draw is consumed to keep the replay aligned; its value is not among the writes
        // checked.
        r.nextFloat();
        expected.emplace_back("waveform", r.nextFloat() < profile.sawChance ? 0.0f : 1.0f);
        r.nextFloat();
        // The sub is enabled with chance 0.3, and its level, decay and octave are written in every
        // case, whatever that draw gives.
        expected.emplace_back("subEnabled", r.nextFloat() < 0.3f ? 1.0f : 0.0f);
        expected.emplace_back("subLevel", fixed(0.5f, 0.9f));
        expected.emplace_back("subDecay", fixed(0.2f, 0.6f));
        r.nextFloat();
        expected.emplace_back("subOctave", r.nextBool() ? 0.0f : 1.0f);

        // Both the values and their order must match the replay exactly.
        EXPECT_EQ(patch.writes, expected);
    }
}
