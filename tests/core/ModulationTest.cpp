/*
 * Tests the modulation matrix, the route-target choice list and the processor's modulated-value
 * lookup. ModMatrix tests build a list with toggleRouting and compare (source, target) pairs in
 * order. Processor tests move the modRouteN Target and Depth parameters, add knob routings through
 * helpers, and read back the routings the processor holds. The modulation cases check that a
 * target moves within its normalised range by the sum of depth × source × 0.5 over its routings,
 * clamped once. They also check that the audio thread's snapshot path gives the same bits as the
 * lookup by name.
 */
#include "core/ModRouteTargets.h"
#include "core/PluginProcessor.h"
#include "support/JuceTestEnvironment.h"
#include "support/ProcessorHelpers.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
// Drops each routing's depth so that EXPECT_EQ compares which source reaches which target and in
// what order; depths are checked separately with EXPECT_FLOAT_EQ.
std::vector<std::pair<int, juce::String>> pairsOf(const std::vector<ModRouting>& routings)
{
    std::vector<std::pair<int, juce::String>> pairs;
    for (const auto& r : routings)
        pairs.emplace_back(r.source, r.targetId);
    return pairs;
}

using Pairs = std::vector<std::pair<int, juce::String>>;

// A list holding these routings, in this order.
void fill(ModMatrix& matrix, const std::vector<ModRouting>& routings)
{
    // The lists given here repeat no source-target pair, so no toggle meets a routing already
    // present.
    for (const auto& r : routings)
        matrix.toggleRouting(r.source, r.targetId, r.depth);
}
} // namespace

TEST(ModMatrix, SetSingleRoutingReplacesOnlyThatSourcesRoutings)
{
    ModMatrix matrix;
    fill(matrix, { { 1, "tune", 0.1f }, { 0, "decay", 0.2f }, { 1, "osc1Pan", 0.3f }, { 2, "tune", 0.4f } });

    // Both routings of source 1 go, wherever they stood, and the new one is appended, so sources 0
    // and 2 keep their relative order ahead of it.
    matrix.setSingleRouting(1, "volume", 0.9f);
    EXPECT_EQ(pairsOf(matrix.getRoutings()), (Pairs { { 0, "decay" }, { 2, "tune" }, { 1, "volume" } }));
    EXPECT_FLOAT_EQ(matrix.getRoutings().back().depth, 0.9f);

    // An empty target removes source 1's routing and adds none in its place.
    matrix.setSingleRouting(1, {}, 0.5f);
    EXPECT_EQ(pairsOf(matrix.getRoutings()), (Pairs { { 0, "decay" }, { 2, "tune" } }));

    // Stored as given, without range checks.
    matrix.setSingleRouting(7, "accent", 3.0f);
    EXPECT_EQ(matrix.getRoutings().back().source, 7);
    EXPECT_EQ(matrix.getRoutings().back().depth, 3.0f);
}

TEST(ModMatrix, GetRoutingsForCopiesMatchesInInsertionOrder)
{
    ModMatrix matrix;
    // The last routing's target differs from "tune" only in case, so the lookup must not match it.
    fill(matrix, { { 3, "tune", 0.1f }, { 0, "decay", 0.2f }, { 1, "tune", -0.3f }, { 0, "Tune", 0.4f } });
    const auto found = matrix.getRoutingsFor("tune");
    // Matches come in insertion order: source 3 was added before source 1.
    EXPECT_EQ(pairsOf(found), (Pairs { { 3, "tune" }, { 1, "tune" } }));
    EXPECT_FLOAT_EQ(found[1].depth, -0.3f);
    EXPECT_TRUE(matrix.getRoutingsFor("volume").empty());
}

TEST(ModRouteTargets, IndexLookupOfWritersReadsUnknownTargetsAsNone)
{
    EXPECT_EQ(modRouteTargetChoices.size(), numModRouteTargetChoices);
    // Index 0 is None; a name that is not a route target, such as waveform, reads as 0, like the
    // empty string.
    EXPECT_EQ(modRouteTargetIndex("filterACutoff"), 3);
    EXPECT_EQ(modRouteTargetIndex("osc2Phase"), 29);
    EXPECT_EQ(modRouteTargetIndex("None"), 0);
    EXPECT_EQ(modRouteTargetIndex("waveform"), 0);
    EXPECT_EQ(modRouteTargetIndex({}), 0);
}

// A route pair moved by anyone (a host, its generic editor, undo) replaces that source's routings,
// knob-made ones included, as the rebuild would; the other sources keep theirs, and readers that
// keep a copy see the revision move.
TEST(DefaultRoutings, AMovedRoutePairReplacesThatSourcesRoutingsAtOnce)
{
    QuarvoAudioProcessor processor;
    addKnobRouting(processor, 0, "tune", 0.5f);
    addKnobRouting(processor, 1, "osc1Pan", 0.4f);
    addKnobRouting(processor, 0, "decay", 0.2f);

    const auto revision = processor.modMatrix.getRevision();
    // Choice 3 is filterACutoff. Both knob routings of source 0 go, and the rebuilt one is
    // appended after source 1's. Its 0.3 depth comes from the route pair's depth parameter, which
    // this test has not set.
    processor.setParamNormalized("modRoute0Target", 3.0f);
    EXPECT_NE(processor.modMatrix.getRevision(), revision);
    auto routings = routingsOf(processor);
    EXPECT_EQ(pairsOf(routings), (Pairs { { 1, "osc1Pan" }, { 0, "filterACutoff" } }));
    EXPECT_FLOAT_EQ(routings[1].depth, 0.3f);

    // Moving the depth alone rebuilds the same routing with the new depth, still one routing for
    // source 0.
    processor.setParamNormalized("modRoute0Depth", -0.8f);
    routings = routingsOf(processor);
    ASSERT_EQ(routings.size(), 2u);
    EXPECT_FLOAT_EQ(routings[1].depth, -0.8f);

    // Choice 0 is None, so source 0 is left with no routing.
    processor.setParamNormalized("modRoute0Target", 0.0f);
    EXPECT_EQ(pairsOf(routingsOf(processor)), (Pairs { { 1, "osc1Pan" } }));

    // A pair that does not move leaves the knobs' routings alone.
    addKnobRouting(processor, 0, "volume", 0.6f);
    processor.setParamNormalized("modRoute0Target", 0.0f);
    EXPECT_EQ(pairsOf(routingsOf(processor)), (Pairs { { 1, "osc1Pan" }, { 0, "volume" } }));
}

TEST(DefaultRoutings, RebuildDiscardsKnobRoutingsAndKeepsOnePerSource)
{
    QuarvoAudioProcessor processor;
    // Choice 29 is osc2Phase and, by the expected result, 18 is volume; routes 0 and 2 stay at
    // None and add nothing.
    processor.setParamNormalized("modRoute3Target", 29.0f);
    processor.setParamNormalized("modRoute3Depth", -1.0f);
    processor.setParamNormalized("modRoute1Target", 18.0f);
    processor.setParamNormalized("modRoute1Depth", 0.25f);
    // These knob routings, one of them matching route 3 exactly, must all be discarded by the
    // rebuild.
    setRoutings(processor, { { 1, "osc1Pan", 0.3f }, { 0, "tune", 0.3f }, { 3, "osc2Phase", 0.3f } });

    processor.materializeDefaultModRoutings();
    const auto routings = routingsOf(processor);
    // The rebuild lists routings in route order, 1 before 3, each with its pair's depth.
    EXPECT_EQ(pairsOf(routings), (Pairs { { 1, "volume" }, { 3, "osc2Phase" } }));
    EXPECT_FLOAT_EQ(routings[0].depth, 0.25f);
    EXPECT_FLOAT_EQ(routings[1].depth, -1.0f);
}

TEST(DefaultRoutings, RestoringAStateRebuildsFromItsRouteParameters)
{
    QuarvoAudioProcessor source;
    source.setParamNormalized("modRoute2Target", 22.0f);
    source.setParamNormalized("modRoute2Depth", 0.75f);
    const auto blob = saveState(source);

    QuarvoAudioProcessor target;
    // The knob routing is set before the restore so the restore must drop it; choice 22 is osc1Pan
    // by the expected result.
    addKnobRouting(target, 1, "osc1Pan");
    restoreState(target, blob);
    const auto routings = routingsOf(target);
    ASSERT_EQ(routings.size(), 1u);
    EXPECT_EQ(routings[0].source, 2);
    EXPECT_EQ(routings[0].targetId, "osc1Pan");
    EXPECT_FLOAT_EQ(routings[0].depth, 0.75f);
}

TEST(Modulation, MovesTheTargetWithinItsNormalisedRange)
{
    struct Case
    {
        const char* what;
        std::vector<ModRouting> routings;
        const char* target;
        float base;
        std::array<float, 4> sources;
        float expected;
    };
    // clang-format off
    const Case cases[] {
        { "one routing", { { 0, "accent", 0.6f } }, "accent", 0.5f, { 1, 0, 0, 0 }, 0.8f },
        { "sum clamped once", { { 0, "accent", 0.6f }, { 1, "accent", 1.0f } }, "accent", 0.5f, { 1, 1, 0, 0 }, 1.0f },
        { "cancelling routings", { { 0, "accent", 1.0f }, { 1, "accent", 1.0f } }, "accent", 1.0f, { 1, -1, 0, 0 }, 1.0f },
        { "envelope at rest", { { 2, "volume", 1.0f } }, "volume", 0.8f, { 0, 0, -1, 0 }, 0.3f },
        { "no routing", { { 0, "accent", 1.0f } }, "volume", 0.55f, { 1, 1, 1, 1 }, 0.55f },
        { "unknown parameter", { { 0, "nothing", 1.0f } }, "nothing", 0.123f, { 1, 1, 1, 1 }, 0.123f },
        { "source below range acts as 0", { { -5, "accent", 1.0f } }, "accent", 0.5f, { 0.4f, 0, 0, 1 }, 0.7f },
        { "source above range acts as 3", { { 9, "accent", 1.0f } }, "accent", 0.5f, { 1, 0, 0, -0.4f }, 0.3f },
        { "skewed range moves by normalised share", { { 1, "filterACutoff", 1.0f } }, "filterACutoff", 50.0f, { 0, 1, 0, 0 },
          [] {
              // Base 50 is this range's bottom, normalised 0; depth 1 × source 1 × 0.5 moves it to
              // normalised 0.5, which the 0.3 skew maps far below the plain midpoint, then snapped
              // to the 1.0 step.
              const juce::NormalisableRange<float> range(50.0f, 8000.0f, 1.0f, 0.3f);
              return range.snapToLegalValue(range.convertFrom0to1(0.5f));
          }() },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh processor per case, so no case's routings leak into the next.
        QuarvoAudioProcessor processor;
        setRoutings(processor, c.routings);
        // One routing moves 0.5 by 0.6 × 1 × 0.5 to 0.8. The clamped case sums to 1.3 and clamps
        // to 1.0. The cancelling case sums to 0 before any clamp, so 1.0 stays 1.0 rather than
        // clamping at 1.5 and dropping to 0.5. Sources -5 and 9 are clamped to slots 0 and 3,
        // giving 0.5 + 0.4 × 0.5 = 0.7 and 0.5 − 0.4 × 0.5 = 0.3.
        EXPECT_NEAR(processor.getModulatedValue(c.target, c.base, c.sources.data()), c.expected, 1.0e-3f);
    }
}

TEST(Modulation, UnroutedValuesPassThroughUnsnapped)
{
    QuarvoAudioProcessor processor;
    // All four sources are at full scale, yet no routing targets tune.
    const float sources[4] { 1, 1, 1, 1 };
    // Without a routing the base value is returned as is, not snapped to the interval.
    EXPECT_EQ(processor.getModulatedValue("tune", 0.123456f, sources), 0.123456f);
}

TEST(Modulation, RebuiltAndKnobMadeRoutingsMoveEveryTargetAlike)
{
    // A rebuilt routing holds the choice list's own string, a knob-made one a string of its own;
    // both must reach the same parameter's range.
    QuarvoAudioProcessor rebuilt, knobMade;
    const float sources[4] { 0.8f, 0, 0, 0 };
    for (int index = 1; index < numModRouteTargetChoices; ++index)
    {
        const juce::String id = modRouteTargetChoices[index];
        SCOPED_TRACE(id.toStdString());
        // Each pass rewrites route 0 and rebuilds, so rebuilt holds only the current target's
        // routing; setSingleRouting likewise replaces knobMade's source-0 routing.
        rebuilt.setParamNormalized("modRoute0Target", static_cast<float>(index));
        rebuilt.setParamNormalized("modRoute0Depth", -0.35f);
        rebuilt.materializeDefaultModRoutings();
        // The target is rebuilt from raw bytes, so it is a string separate from the choice list's
        // entry.
        knobMade.modMatrix.setSingleRouting(0, juce::String(id.toRawUTF8()), -0.35f);

        const auto* param = rebuilt.parameters.getParameter(id);
        ASSERT_NE(param, nullptr);
        const float base = param->convertFrom0to1(0.6f);
        // Base sits at normalised 0.6; −0.35 × 0.8 × 0.5 shifts it by −0.14 to 0.46, inside the
        // range, so no clamp applies.
        const float expected = param->convertFrom0to1(param->convertTo0to1(base) - 0.35f * 0.8f * 0.5f);
        const float viaRebuild = rebuilt.getModulatedValue(id, base, sources);
        EXPECT_EQ(viaRebuild, knobMade.getModulatedValue(id, base, sources));
        EXPECT_FLOAT_EQ(viaRebuild, expected);
        // Without this, a target that no routing reached would return base on both paths and still
        // pass.
        EXPECT_NE(viaRebuild, base);
    }
}

// The audio thread moves a target through plain copies of its range, without the parameter's
// NaN-reading function objects: for every finite value the result is the parameter's own, to the
// bit, as the message thread's lookup through the parameter gives it.
TEST(Modulation, TheAudioThreadConvertsEveryTargetAsItsParameterDoes)
{
    QuarvoAudioProcessor processor;
    for (int index = 1; index < numModRouteTargetChoices; ++index)
    {
        const juce::String id = modRouteTargetChoices[index];
        SCOPED_TRACE(id.toStdString());
        const auto* param = processor.parameters.getParameter(id);
        ASSERT_NE(param, nullptr);
        for (const float depth : { 1.0f, -0.37f })
        {
            // The matrix and the snapshot hold the same routing, source slot 2 to this target at
            // this depth, so both overloads see identical input.
            processor.modMatrix.setSingleRouting(2, id, depth);
            RoutingSnapshot routes;
            routes.append(index, 2, depth);
            for (int b = 0; b <= 20; ++b)
            {
                // 21 bases evenly spaced from normalised 0 to 1, both ends included, so clamping
                // at either end is exercised.
                const float base = param->convertFrom0to1(static_cast<float>(b) / 20.0f);
                for (const float source : { -1.0f, -0.61f, 0.0f, 0.27f, 1.0f })
                {
                    const float sources[4] { 0.0f, 0.0f, source, 0.0f };
                    // Exact equality: the snapshot's copied range must convert bit for bit as the
                    // parameter does.
                    EXPECT_EQ(
                        processor.getModulatedValue(routes, static_cast<ModTarget>(index), base, sources),
                        processor.getModulatedValue(id, base, sources))
                        << base << " " << source;
                }
            }
        }
    }
}
