// The envelope curve view: which handle a press takes, what each handle's drag writes, the
// "LOOPING" tag and where the live dot sits for each stage.

#include "EnvelopeCurveViewFixture.h"
#include "TestImages.h"
#include "core/ParamIDs.h"
#include "support/ProcessorHelpers.h"
#include "support/SyntheticMouse.h"
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

namespace
{
TEST_F(EnvelopeCurveViewTest, NamesTheParametersOfItsOwnEnvelope)
{
    // The ID is "env", the envelope's index, an underscore and the field name. So a view built
    // with index 0 names env0's parameters, while the fixture's view, built with index 1, names
    // env1's.
    EXPECT_EQ(view.paramID(EnvField::sustain), "env1_sustain");
    EXPECT_EQ(EnvelopeCurveView(processor, 0).paramID(EnvField::attack), "env0_attack");
}

TEST_F(EnvelopeCurveViewTest, EachHandleDragWritesItsTimesAgainstTheFixedCorners)
{
    setPlain(EnvField::sustain, 0.5f); // decay-and-sustain handle at (132.72, 50)
    struct Case
    {
        juce::Point<float> press, dragTo;
        const char* suffix;
        float expected;
    };
    // At width 300 the corners run from x 6 to x 294: attack and decay each span 63.36, sustain
    // and release each 80.64. Half a time lies half a span from its corner, e.g. attack 6 + 31.68
    // = 37.68, decay 69.36 + 31.68 = 101.04, release 213.36 + 40.32 = 253.68. Drags past either
    // end of a span clamp to 0 or 1.
    const Case cases[] = {
        { { 75.0f, 10.0f }, { 37.68f, 10.0f }, EnvField::attack, 0.5f },
        { { 75.0f, 10.0f }, { 120.0f, 50.0f }, EnvField::attack, 1.0f },
        { { 75.0f, 10.0f }, { 2.0f, 10.0f }, EnvField::attack, 0.0f },
        { { 130.0f, 52.0f }, { 101.04f, 50.0f }, EnvField::decay, 0.5f },
        { { 130.0f, 52.0f }, { 40.0f, 50.0f }, EnvField::decay, 0.0f },
        { { 294.0f, 94.0f }, { 253.68f, 94.0f }, EnvField::release, 0.5f },
        { { 290.0f, 90.0f }, { 400.0f, 0.0f }, EnvField::release, 1.0f },
        { { 290.0f, 90.0f }, { 150.0f, 0.0f }, EnvField::release, 0.0f },
    };
    for (const auto& c : cases)
    {
        // Each press finds its handle at the same point even after the case before has changed the
        // values, because the handles' x positions do not depend on the times.
        SyntheticMouse::gesture(view, c.press, { c.dragTo });
        EXPECT_NEAR(normalised(c.suffix), c.expected, 1e-3f)
            << c.suffix << " dragged to " << c.dragTo.toString();
    }
}

TEST_F(EnvelopeCurveViewTest, DecayHandleSetsSustainFromTheHeightAndDecayOnEveryDragEvent)
{
    setPlain(EnvField::sustain, 0.5f);
    // A single drag writes both values. The height above the top clamps sustain to 1, and x
    // 101.04, half way along the decay span, gives decay 0.5.
    SyntheticMouse::gesture(view, { 132.72f, 50.0f }, { { 101.04f, -20.0f } });
    EXPECT_FLOAT_EQ(normalised(EnvField::sustain), 1.0f);
    EXPECT_NEAR(normalised(EnvField::decay), 0.5f, 1e-3f);

    // The handle now sits at the top edge.
    SyntheticMouse::gesture(view, { 132.72f, 8.0f }, { { 132.72f, 94.0f } });
    // Dragging from the top down to the bottom line gives sustain 0, and x 132.72, the end of the
    // decay span, gives decay 1.
    EXPECT_FLOAT_EQ(normalised(EnvField::sustain), 0.0f);
    EXPECT_FLOAT_EQ(normalised(EnvField::decay), 1.0f);
}

TEST_F(EnvelopeCurveViewTest, WhereHandlesOverlapTheFirstInOrderWins)
{
    view.setSize(30, 100); // attack at (9.96, 6), decay at (13.92, ...)
    setPlain(EnvField::sustain, 1.0f);
    const float decayBefore = normalised(EnvField::decay);
    // With sustain at 1 the decay handle rises to y 6, level with attack, and at width 30 the two
    // handles are only 3.96 apart. The press within reach of both takes attack, and dragging to
    // attack's own end writes attack 1 while decay keeps its value.
    SyntheticMouse::gesture(view, { 13.92f, 6.0f }, { { 9.96f, 6.0f } });
    EXPECT_FLOAT_EQ(normalised(EnvField::attack), 1.0f);
    EXPECT_FLOAT_EQ(normalised(EnvField::decay), decayBefore);
}

TEST_F(EnvelopeCurveViewTest, PressesAwayFromTheHandlesWriteNothing)
{
    // normalisedValues holds one value for each parameter, indexed by parameter index as the decay
    // lookup further down shows, so the comparison catches a write to any parameter.
    const auto before = testing_support::normalisedValues(processor);
    SyntheticMouse::gesture(view, { 150.0f, 80.0f }, { { 20.0f, 10.0f }, { 280.0f, 90.0f } });
    EXPECT_EQ(testing_support::normalisedValues(processor), before);
}

TEST_F(EnvelopeCurveViewTest, AViewWithoutWidthWritesNoTimes)
{
    view.setSize(12, 100); // every corner on x = 6
    setPlain(EnvField::sustain, 0.5f);
    const auto before = testing_support::normalisedValues(processor);

    // With no span to measure against, neither the attack nor the release handle writes a time,
    // however far it is dragged.
    SyntheticMouse::gesture(view, { 6.0f, 6.0f }, { { 40.0f, 6.0f } });
    SyntheticMouse::gesture(view, { 6.0f, 94.0f }, { { 40.0f, 6.0f } });
    EXPECT_EQ(testing_support::normalisedValues(processor), before) << "attack and release";

    // The decay-and-sustain handle still has a height to measure the sustain against.
    SyntheticMouse::gesture(view, { 6.0f, 50.0f }, { { 40.0f, 28.0f } });
    // Sustain comes from the height alone, (94 - 28) / 88 = 0.75, while decay, with no width to
    // measure, keeps the value it had before.
    EXPECT_NEAR(normalised(EnvField::sustain), 0.75f, 1e-4f);
    EXPECT_EQ(normalised(EnvField::decay),
              before[static_cast<size_t>(
                  processor.parameters.getParameter(view.paramID(EnvField::decay))->getParameterIndex())]);
}

TEST_F(EnvelopeCurveViewTest, LiveDotFollowsTheStageAlongTheSchematicCurve)
{
    // Sustain 0.7 puts the sustain line at y 94 - 88 x 0.7 = 32.4. Each expected centre rounds the
    // dot's x and y, e.g. the decay level 0.85 gives y 19.2 at x 101.04.
    setPlain(EnvField::sustain, 0.7f);
    struct Case
    {
        int stage;
        float level;
        juce::Point<int> centre;
    };
    const Case cases[] = {
        { 1, 0.5f, { 38, 50 } },   // attack: 6 + 63.36 x 0.5
        { 2, 0.85f, { 101, 19 } }, // decay half way from 1 to the sustain level
        { 3, 0.7f, { 173, 32 } },  // sustain: the middle of the sustain segment
        { 4, 0.35f, { 254, 63 } }, // release half way from the sustain level to 0
    };
    for (const auto& c : cases)
    {
        // Stage 1 is attack, 2 decay, 3 sustain and 4 release, with 0 idle as the next test shows.
        // The view reads only slot 1 of uiEnvStage and uiEnvLevel, matching its own index.
        processor.uiEnvStage[1].store(c.stage);
        processor.uiEnvLevel[1].store(c.level);
        const auto image = render();
        EXPECT_LE(TestImages::channelDistance(image.getPixelAt(c.centre.x, c.centre.y), Theme::playIndicator),
                  2)
            << "stage " << c.stage;
    }
}

TEST_F(EnvelopeCurveViewTest, IdleEnvelopeShowsNoDotAndOnlyTheOtherEnvelopesStateCounts)
{
    processor.uiEnvStage[1].store(0);
    processor.uiEnvLevel[1].store(0.5f);
    processor.uiEnvStage[0].store(3); // the other envelope
    const auto image = render();
    // Every pixel must be more than 40 away from the play-indicator colour. At stage 0 a level of
    // 0.5 draws no dot, and stage 3 on envelope 0 draws none in this view.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_GT(TestImages::channelDistance(image.getPixelAt(x, y), Theme::playIndicator), 40)
                << x << ", " << y;
}

TEST_F(EnvelopeCurveViewTest, LoopingEnvelopeIsTaggedTopRight)
{
    // Counts the pixels close to the dim text colour in the band x 200 to 293, y 6 to 17, inside
    // the top-right corner. More than ten of them means the LOOPING tag is drawn.
    const auto hasTagPixels = [this] {
        const auto image = render();
        int dim = 0;
        for (int y = 6; y < 18; ++y)
            for (int x = 200; x < 294; ++x)
                if (TestImages::channelDistance(image.getPixelAt(x, y), Theme::textDim) < 40)
                    ++dim;
        return dim > 10;
    };
    EXPECT_FALSE(hasTagPixels());
    // Setting the loop field to 1 is enough for the tag to appear on the next render.
    setPlain(EnvField::loop, 1.0f);
    EXPECT_TRUE(hasTagPixels());
}
} // namespace
