// The custom LFO shape editor: its pixel mapping, the shape law it draws, that the drawn shape
// is the one the LFO plays, and what presses, drags and right clicks do to the breakpoints.

#include "BreakpointEditorFixture.h"
#include "TestImages.h"
#include "core/ParamIDs.h"
#include "support/ProcessorHelpers.h"
#include "support/SyntheticMouse.h"
#include "ui/controls/BreakpointPlot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Each case is checked both ways: toPixel must land on the pixel exactly, and fromMouse on that
// pixel must give the breakpoint back. With no float tolerance, the mapping has to be exact at
// these points.
TEST(BreakpointPlot, MapsBreakpointsToPixelsAndMousePositionsBack)
{
    const auto plot = BreakpointPlot::forSize(340, 170);
    struct Case
    {
        juce::Point<float> value, pixel;
    };
    // The three cases fix a plot that is 12 pixels in from each side, so x runs from 12 to 328
    // (316 pixels per unit). y runs from 28 at +1 to 158 at -1 (65 pixels per unit). So (0.5, 0)
    // maps to x = 12 + 158 = 170 and y = 28 + 65 = 93.
    const Case cases[] = { { { 0.5f, 0.0f }, { 170.0f, 93.0f } },
                           { { 0.0f, 1.0f }, { 12.0f, 28.0f } },
                           { { 1.0f, -1.0f }, { 328.0f, 158.0f } } };
    for (const auto& c : cases)
    {
        EXPECT_EQ(plot.toPixel(c.value.x, c.value.y), c.pixel);
        EXPECT_EQ(plot.fromMouse(c.pixel), c.value);
    }

    // Outside the plot the position is clamped to its edges.
    EXPECT_EQ(plot.fromMouse({ 0.0f, 0.0f }), juce::Point<float>(0.0f, 1.0f));
    // (400, 200) lies beyond the right and lower edges of the 340 by 170 editor, so both
    // coordinates clamp: x to 1 and y to -1.
    EXPECT_EQ(plot.fromMouse({ 400.0f, 200.0f }), juce::Point<float>(1.0f, -1.0f));
}

// fromMouse returns an empty optional here rather than a clamped point. That is how callers can
// tell that there is no plot to read from. A width of 24 leaves nothing between the two 12 pixel
// margins.
TEST(BreakpointPlot, APlotWithoutAreaReadsNoPosition)
{
    // Too narrow; too low (the hint band takes the little height there is); nothing at all.
    for (const auto size : { juce::Point<int>(24, 170), juce::Point<int>(340, 40), juce::Point<int>(0, 0) })
        EXPECT_FALSE(BreakpointPlot::forSize(size.x, size.y).fromMouse({ 12.0f, 20.0f }).has_value())
            << size.toString();
}

TEST_F(BreakpointEditorTest, NamesTheParametersOfItsOwnLfo)
{
    // A second editor on the same processor, for LFO index 1, shows that the index goes into the
    // ID ahead of the slot and field.
    BreakpointEditor second(processor, 1);
    EXPECT_EQ(second.paramID(9, LfoPointField::x), "lfo1_pt9_x");
    EXPECT_EQ(editor.paramID(15, LfoPointField::active), "lfo0_pt15_active");
    EXPECT_EQ(editor.paramID(0, LfoPointField::curve), "lfo0_pt0_curve");
}

TEST_F(BreakpointEditorTest, WritesEachPositionToItsOwnSlotClampedToThePlot)
{
    struct Case
    {
        int slot;
        float x, y, expectedX, expectedY;
    };
    // Slot 0 takes in-range values unchanged. Slots 9 and 15 check clamping on both sides: x to
    // 0..1 and y to -1..1.
    const Case cases[] = {
        { 0, 0.3f, -0.4f, 0.3f, -0.4f },
        { 9, -0.5f, 2.0f, 0.0f, 1.0f },
        { 15, 1.7f, -3.0f, 1.0f, -1.0f },
    };
    for (const auto& c : cases)
    {
        // normalisedValues gives one entry per parameter, indexed by the parameter's index. The
        // loop below copies back the two written entries, so the final comparison checks every
        // other parameter.
        const auto before = testing_support::normalisedValues(processor);
        writeX(c.slot, c.x);
        writeY(c.slot, c.y);
        EXPECT_FLOAT_EQ(value(c.slot, LfoPointField::x), c.expectedX) << "slot " << c.slot;
        EXPECT_FLOAT_EQ(value(c.slot, LfoPointField::y), c.expectedY) << "slot " << c.slot;

        // Nothing else moved: only this slot's two values differ from before.
        auto after = testing_support::normalisedValues(processor);
        for (const char* field : { LfoPointField::x, LfoPointField::y })
        {
            const auto index = static_cast<size_t>(
                processor.parameters.getParameter(id(c.slot, field))->getParameterIndex());
            after[index] = before[index];
        }
        EXPECT_EQ(after, before) << "slot " << c.slot;
    }
}

TEST_F(BreakpointEditorTest, SortsActiveSlotsByPhaseKeepingSlotOrderOnEqualPhases)
{
    // A fresh processor has slots 0 to 7 active.
    EXPECT_EQ(editor.getSortedActiveSlots(), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));

    // Slots 1 and 12 share phase 0.2, so slot 1 must come before slot 12 when they are sorted.
    useOnly({ { 4, { 0.9f, 0.0f } }, { 1, { 0.2f, 0.0f } }, { 12, { 0.2f, 0.5f } }, { 3, { 0.0f, 0.0f } } });
    EXPECT_EQ(editor.getSortedActiveSlots(), (std::vector<int> { 3, 1, 12, 4 }));
}

TEST_F(BreakpointEditorTest, ShapeClosesTheLoopAcrossTheCycleAndBendsBySegmentStart)
{
    useOnly({ { 0, { 0.25f, 0.5f } }, { 1, { 0.75f, -0.5f } } });
    struct Case
    {
        float phase, expected;
        const char* why;
    };
    // The closing segment runs from 0.75 to the first point at 1.25, taking 0.5 of phase. At phase
    // 0.1, read as 1.1, u = 0.35 / 0.5 = 0.7, which gives -0.5 + 0.7 * 1 = 0.2. At 0.9, u = 0.3,
    // which gives -0.2.
    const Case cases[] = {
        { 0.25f, 0.5f, "on a breakpoint: its value" },
        { 0.75f, -0.5f, "on the other breakpoint" },
        { 0.5f, 0.0f, "half way along a straight segment" },
        { 0.0f, 0.0f, "the cycle start is half way along the closing segment" },
        { 1.0f, 0.0f, "and so is the cycle end" },
        { 0.1f, 0.2f, "before the first breakpoint: closing segment" },
        { 0.9f, -0.2f, "after the last breakpoint: closing segment" },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(shapeAt(c.phase), c.expected, 1e-6f) << c.why;

    // Bend 1 on the first segment: u = 0.5 becomes 0.5 + 0.25.
    processor.setParamNormalized(id(0, LfoPointField::curve), 1.0f);
    // With u bent to 0.75, the value is 0.5 + 0.75 * (0.5 - 0.5 - 1), that is 0.5 - 0.75 = -0.25.
    EXPECT_NEAR(shapeAt(0.5f), 0.5f - 0.75f, 1e-6f);
    // The closing segment starts at slot 1 and stays straight.
    EXPECT_NEAR(shapeAt(0.1f), 0.2f, 1e-6f);
}

TEST_F(BreakpointEditorTest, EqualPhasesMakeAStepAndFewPointsGiveFlatShapes)
{
    // Sorted, the slots come out as 2, 0, 1. Just after 0.5 the segment runs from slot 1 at -1
    // back to slot 2 at phase 1.0, and 0.0001 of phase there moves it only 0.0002 off -1.
    useOnly({ { 0, { 0.5f, 1.0f } }, { 1, { 0.5f, -1.0f } }, { 2, { 0.0f, 0.0f } } });
    EXPECT_FLOAT_EQ(shapeAt(0.5f), 1.0f) << "the segment ending at the first of the pair";
    EXPECT_NEAR(shapeAt(0.5001f), -1.0f, 1e-3f) << "just after, from the second";

    // A single point is held flat at its own y everywhere in the cycle.
    useOnly({ { 5, { 0.3f, 0.4f } } });
    for (const float phase : { 0.0f, 0.3f, 0.99f })
        EXPECT_FLOAT_EQ(shapeAt(phase), 0.4f);

    // With no active point at all, the shape is 0.
    useOnly({});
    EXPECT_FLOAT_EQ(shapeAt(0.5f), 0.0f);
}

TEST_F(BreakpointEditorTest, DrawnShapeIsTheShapeTheLfoPlays)
{
    // A shape with bends, an added point and a moved one, all made with the mouse.
    processor.setParamNormalized(id(2, LfoPointField::curve), 0.8f);
    processor.setParamNormalized(id(5, LfoPointField::curve), -0.6f);
    // The first press is away from the points, so it adds a point and drags it. The second press
    // lands on a point of the default shape and moves it. Eight defaults plus the one added give
    // the 9 checked below, which also shows the second gesture added nothing.
    SyntheticMouse::gesture(editor, pixelOf(0.5f, 0.9f), { pixelOf(0.52f, 0.95f) });
    SyntheticMouse::gesture(editor, pixelOf(3.0f / 7.0f, std::sin(6.2831855f * 3.0f / 7.0f)),
                            { pixelOf(0.66f, -0.4f) });
    ASSERT_EQ(editor.getSortedActiveSlots().size(), 9u);

    processor.setParamNormalized(ParamIdBuilder::lfo(0, "_waveform"), 7.0f);
    processor.setParamNormalized(ParamIdBuilder::lfo(0, "_sync"), 0.0f);
    processor.setParamNormalized(ParamIdBuilder::lfo(0, "_rateHz"), 3.3f);
    // At 3.3 Hz, 300 blocks of 256 samples at 48 kHz come to 1.6 s, or about 5.3 cycles. So the
    // phases read below span the whole shape.
    processor.prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(2, 256);
    juce::MidiBuffer midi;

    float lowest = 1.0f, highest = -1.0f;
    for (int block = 0; block < 300; ++block)
    {
        processor.processBlock(buffer, midi);
        const float phase = processor.uiLfoPhase[0].load();
        const float played = processor.uiModSourceValue[0].load();
        // The exact float comparison asks the LFO to give, bit for bit, the value the editor's
        // evaluateAtPhase gives at the phase the processor reports for that block.
        ASSERT_FLOAT_EQ(played, shapeAt(phase)) << "block " << block << ", phase " << phase;
        lowest = std::min(lowest, played);
        highest = std::max(highest, played);
    }
    EXPECT_LT(lowest, -0.8f);
    EXPECT_GT(highest, 0.8f);
}

TEST_F(BreakpointEditorTest, PressAwayFromEverythingAddsInTheLowestFreeSlotAndDragsIt)
{
    useOnly({ { 0, { 0.1f, 0.0f } }, { 1, { 0.5f, 0.0f } }, { 2, { 0.9f, 0.0f } } });
    processor.setParamNormalized(id(3, LfoPointField::curve),
                                 0.7f); // left over from an earlier use of the slot

    // Slot 3 is the lowest inactive slot. The new point is dragged from (0.3, 0.6) to (0.35,
    // -0.25), which sorts it between slots 0 and 1.
    SyntheticMouse::gesture(editor, pixelOf(0.3f, 0.6f), { pixelOf(0.35f, -0.25f) });

    EXPECT_EQ(editor.getSortedActiveSlots(), (std::vector<int> { 0, 3, 1, 2 }));
    EXPECT_NEAR(value(3, LfoPointField::x), 0.35f, 0.001f);
    EXPECT_NEAR(value(3, LfoPointField::y), -0.25f, 0.001f);
    // Adding a point resets the slot's bend, so the 0.7 left over is not kept.
    EXPECT_FLOAT_EQ(value(3, LfoPointField::curve), 0.0f);
    // Only one slot is taken by the press and drag; slot 9 stays off.
    EXPECT_LT(value(9, LfoPointField::active), 0.5f);
}

TEST_F(BreakpointEditorTest, AnEmptyOrSinglePointShapeGrowsWhereverThePressIs)
{
    useOnly({});
    // The press at (2, 2) is above and left of the plot, so it clamps to (0, 1).
    SyntheticMouse::click(editor, { 2.0f, 2.0f });
    EXPECT_EQ(editor.getSortedActiveSlots(), (std::vector<int> { 0 }));
    EXPECT_FLOAT_EQ(value(0, LfoPointField::x), 0.0f) << "clamped to the plot";
    EXPECT_FLOAT_EQ(value(0, LfoPointField::y), 1.0f);

    SyntheticMouse::click(editor, pixelOf(0.8f, -0.5f));
    EXPECT_EQ(editor.getSortedActiveSlots(), (std::vector<int> { 0, 1 }));
    EXPECT_NEAR(value(1, LfoPointField::x), 0.8f, 0.001f);
}

TEST_F(BreakpointEditorTest, RightClickRemovesAPointOnlyWhileThreeOrMoreAreActive)
{
    useOnly({ { 0, { 0.1f, 0.2f } }, { 1, { 0.5f, 0.4f } }, { 2, { 0.9f, -0.6f } } });
    processor.setParamNormalized(id(1, LfoPointField::curve), 0.3f);

    SyntheticMouse::click(editor, pixelOf(0.3f, 0.9f), SyntheticMouse::right);
    EXPECT_EQ(editor.getSortedActiveSlots().size(), 3u) << "a right click away from the points adds nothing";

    // A press 5 pixels right and 5 below slot 1's pixel still counts as on that point.
    SyntheticMouse::click(editor, pixelOf(0.5f, 0.4f) + juce::Point<float>(5.0f, 5.0f),
                          SyntheticMouse::right);
    EXPECT_EQ(editor.getSortedActiveSlots(), (std::vector<int> { 0, 2 }));
    EXPECT_FLOAT_EQ(value(1, LfoPointField::x), 0.5f) << "a removed point keeps its place for later";
    EXPECT_FLOAT_EQ(value(1, LfoPointField::y), 0.4f);
    EXPECT_FLOAT_EQ(value(1, LfoPointField::curve), 0.3f);

    // With two points left, a right click on slot 0 removes nothing.
    SyntheticMouse::click(editor, pixelOf(0.1f, 0.2f), SyntheticMouse::right);
    EXPECT_EQ(editor.getSortedActiveSlots(), (std::vector<int> { 0, 2 }));
}

TEST_F(BreakpointEditorTest, DraggedPointFollowsTheMouseClampedToThePlotAndMayPassItsNeighbours)
{
    useOnly({ { 0, { 0.2f, 0.0f } }, { 1, { 0.5f, 0.5f } }, { 2, { 0.8f, 0.0f } } });
    // The press starts 5 pixels from slot 0. The drag ends outside the editor, which clamps the
    // point to (1, -1) and carries it past both neighbours.
    SyntheticMouse::gesture(editor, pixelOf(0.2f, 0.0f) + juce::Point<float>(3.0f, -4.0f),
                            { pixelOf(0.6f, 0.1f), { 500.0f, 300.0f } });
    EXPECT_FLOAT_EQ(value(0, LfoPointField::x), 1.0f);
    EXPECT_FLOAT_EQ(value(0, LfoPointField::y), -1.0f);
    EXPECT_EQ(editor.getSortedActiveSlots(), (std::vector<int> { 1, 2, 0 }));
}

TEST_F(BreakpointEditorTest, PressNearBothAPointAndAHandleTakesThePoint)
{
    // The press at 0.26 is about 3 pixels right of slot 0 and about 5 pixels left of the handle at
    // 0.275. The 30 pixel upward drag then moves y by about 30 / 65 = 0.46.
    useOnly({ { 0, { 0.25f, 0.0f } }, { 1, { 0.3f, 0.0f } } });
    // The handle of the first segment sits at phase 0.275, about 8 pixels right of slot 0.
    SyntheticMouse::gesture(editor, pixelOf(0.26f, 0.0f),
                            { pixelOf(0.26f, 0.0f) + juce::Point<float>(0.0f, -30.0f) });
    EXPECT_FLOAT_EQ(value(0, LfoPointField::curve), 0.0f);
    EXPECT_GT(value(0, LfoPointField::y), 0.4f);
}

TEST_F(BreakpointEditorTest, DraggingAHandleBendsTheSegmentByAHundredPixelsPerUnit)
{
    useOnly({ { 4, { 0.25f, 0.0f } }, { 6, { 0.75f, 0.0f } } });
    // The drag moves 50 pixels up, so 0.2 + 0.5 = 0.7. The 7 pixels sideways leave the point's x
    // alone.
    processor.setParamNormalized(id(4, LfoPointField::curve), 0.2f);

    // The handles sit at phase 0.5 (segment from slot 4) and 0 (closing segment from slot 6).
    SyntheticMouse::gesture(editor, pixelOf(0.5f, 0.0f),
                            { pixelOf(0.5f, 0.0f) + juce::Point<float>(7.0f, -50.0f) });
    EXPECT_NEAR(value(4, LfoPointField::curve), 0.7f, 0.001f);
    EXPECT_FLOAT_EQ(value(4, LfoPointField::x), 0.25f);

    // The closing segment runs from 0.75 to 1.25, so its middle falls at phase 1.0, drawn at 0.
    // The 300 pixel downward drag would give -3 and is clamped to -1. Slot 4's bend is untouched.
    SyntheticMouse::gesture(editor, pixelOf(0.0f, 0.0f),
                            { pixelOf(0.0f, 0.0f) + juce::Point<float>(0.0f, 300.0f) });
    EXPECT_FLOAT_EQ(value(6, LfoPointField::curve), -1.0f);
    EXPECT_NEAR(value(4, LfoPointField::curve), 0.7f, 0.001f);
}

TEST_F(BreakpointEditorTest, GesturesThatStartNothingChangeNoParameter)
{
    const auto snapshot = [this] { return testing_support::normalisedValues(processor); };

    // A right-button drag over a point with only two active.
    useOnly({ { 0, { 0.25f, 0.0f } }, { 1, { 0.75f, 0.0f } } });
    auto before = snapshot();
    // A right press needs at least three active points to remove one, and it does not start a drag
    // either.
    SyntheticMouse::gesture(editor, pixelOf(0.25f, 0.0f), { pixelOf(0.6f, 0.8f) }, SyntheticMouse::right);
    EXPECT_EQ(snapshot(), before);

    // A press away from everything with all 16 slots active, then a drag.
    for (int slot = 0; slot < 16; ++slot)
        setSlot(slot, static_cast<float>(slot) / 16.0f, 0.0f);
    before = snapshot();
    // With no inactive slot left, a press away from every point adds nothing, and the drag that
    // follows writes nothing.
    SyntheticMouse::gesture(editor, pixelOf(0.5f, 0.9f), { pixelOf(0.3f, 0.0f) });
    EXPECT_EQ(snapshot(), before);
}

TEST_F(BreakpointEditorTest, APlotWithoutAreaWritesNoPosition)
{
    editor.setSize(20, 20); // no plot: every breakpoint sits on (12, 12)
    const auto snapshot = [this] { return testing_support::normalisedValues(processor); };

    useOnly({ { 0, { 0.25f, 0.5f } }, { 1, { 0.75f, -0.5f } } });
    auto before = snapshot();
    // The press lands on the points, but fromMouse has no position to give, so the drag writes
    // nothing.
    SyntheticMouse::gesture(editor, { 12.0f, 12.0f }, { { 15.0f, 18.0f } });
    EXPECT_EQ(snapshot(), before) << "the pressed point is not moved";

    useOnly({});
    before = snapshot();
    SyntheticMouse::gesture(editor, { 12.0f, 12.0f }, { { 15.0f, 18.0f } });
    EXPECT_EQ(snapshot(), before) << "no point is added";
}

TEST_F(BreakpointEditorTest, EachPaintShowsTheCurrentShapeAndPhase)
{
    // Each render takes a fresh snapshot of the component's whole bounds at scale 1.
    const auto render = [](juce::Component& c) {
        return c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
    };
    // A new editor painted from the same processor state is the reference. If the kept editor
    // matches it after each change, it is painting from current values rather than from anything
    // it kept from an earlier paint.
    const auto sameAsAFreshEditor = [&] {
        BreakpointEditor fresh(processor, 0);
        fresh.setSize(340, 170);
        return TestImages::samePixels(render(editor), render(fresh));
    };

    processor.uiLfoPhase[0].store(0.2f);
    const auto first = render(editor);

    processor.setParamNormalized(id(3, LfoPointField::y), -0.9f);
    EXPECT_TRUE(sameAsAFreshEditor()) << "a moved point";
    processor.setParamNormalized(id(6, LfoPointField::curve), 0.5f);
    EXPECT_TRUE(sameAsAFreshEditor()) << "a bent segment";
    processor.uiLfoPhase[0].store(0.7f);
    EXPECT_TRUE(sameAsAFreshEditor()) << "a new phase";
    // The last picture differs from the first, so the changes to the points, bend and phase do
    // show in the painted pixels.
    EXPECT_FALSE(TestImages::samePixels(render(editor), first));
}
} // namespace
