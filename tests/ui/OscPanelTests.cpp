/*
 * Checks the smoothing behind an oscillator plate's level sketch and how the plate uses it.
 * LiveLevelMotion is driven alone through advance, which moves its smoothed level toward a target
 * and its phase by a fixed step. OscPanel is then ticked by hand, with its level source and filler
 * plate area set directly, and read through OscPanelFixture. The last test snapshots the plate on
 * a bare parameter tree with its section off and then on.
 */
#include "OscPanelFixture.h"
#include "WidgetFixture.h"
#include "support/BareParameterTree.h"

#include "core/ParamIDs.h"
#include "support/RenderFixture.h"
#include "ui/controls/LiveLevelMotion.h"
#include "ui/controls/OscPanel.h"

#include <gtest/gtest.h>

TEST(LiveLevelMotion, RisesByHalfAndFallsByFifteenPercentOfTheGap)
{
    LiveLevelMotion motion;
    for (const float expected : { 0.5f, 0.75f, 0.875f })
    {
        // Each rise covers half of the gap left to 1: 0 goes to 0.5, then 0.75, then 0.875.
        motion.advance(1.0f);
        EXPECT_FLOAT_EQ(motion.smoothedLevel, expected);
    }
    // A fall keeps 85% of the gap each step: 1 × 0.85 = 0.85, then 0.85 × 0.85 = 0.7225.
    motion.smoothedLevel = 1.0f;
    for (const float expected : { 0.85f, 0.7225f })
    {
        motion.advance(0.0f);
        EXPECT_FLOAT_EQ(motion.smoothedLevel, expected);
    }
    motion.advance(0.7225f);
    EXPECT_FLOAT_EQ(motion.smoothedLevel, 0.7225f);
}

TEST(LiveLevelMotion, TellsWhetherTheSketchMoved)
{
    LiveLevelMotion motion;
    EXPECT_FALSE(motion.advance(0.0f)); // silent: a flat line scrolls invisibly
    EXPECT_TRUE(motion.advance(0.5f));
    // The tick that rose to 0.25 counts as the first, so 35 covers that rise and every falling
    // tick that still reported a move.
    int ticks = 1;
    while (motion.advance(0.0f))
        ++ticks;
    EXPECT_LT(motion.smoothedLevel, LiveLevelMotion::quietLevel);
    EXPECT_EQ(ticks, 35); // about 1.2 s of falling from 0.25 before it rests
}

TEST(LiveLevelMotion, PhaseStartsAgainFromZeroOnceItPassesTwoHundredPi)
{
    LiveLevelMotion motion;
    // The phase grows by 0.35 a tick even while silent, so 1795 ticks reach about 628.25, still
    // under the limit.
    for (int tick = 1; tick <= 1795; ++tick)
        motion.advance(0.0f);
    EXPECT_GT(motion.wavePhase, 628.0f);
    EXPECT_LE(motion.wavePhase, LiveLevelMotion::phaseLimit);
    motion.advance(0.0f); // the 1796th would be about 628.598
    // The reset lands on zero itself rather than on the overshoot past the limit, so the next tick
    // gives exactly one step.
    EXPECT_EQ(motion.wavePhase, 0.0f);
    motion.advance(0.0f);
    EXPECT_FLOAT_EQ(motion.wavePhase, 0.35f);
}

TEST(OscPanel, EasesTowardItsLevelSourceOnlyWithAPlateToShowItOn)
{
    RenderFixture fixture;
    OscPanel panel(fixture.proc(), ParamIDs::osc1Enabled, "OSC 1");
    const OscPanelFixture inside(panel);
    panel.setSize(421, 204);

    int calls = 0;
    panel.tick(); // no level source yet
    panel.levelSource = [&calls] {
        ++calls;
        return 1.0f;
    };
    panel.tick(); // no filler plate yet
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(inside.motion().smoothedLevel, 0.0f);
    EXPECT_EQ(inside.motion().wavePhase, 0.0f);

    // Once a plate exists, each tick reads the source once: the level goes 0.5 then 0.75, and the
    // phase takes two steps of 0.35.
    panel.fillerPlateArea = { 153, 143, 261, 46 };
    panel.tick();
    panel.tick();
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(inside.motion().smoothedLevel, 0.75f);
    EXPECT_FLOAT_EQ(inside.motion().wavePhase, 0.7f);

    // A plate of zero height counts as none, so the source is not read again.
    panel.fillerPlateArea = { 153, 143, 261, 0 };
    panel.tick();
    EXPECT_EQ(calls, 2);
}

// On a bare parameter tree: the plate needs nothing of the processor but its view.
TEST(OscPanel, LooksLitWhileItsSectionIsOn)
{
    BareParameterTree fixture;
    OscPanel panel(OscPanelView { fixture.values.osc2Enabled.value }, "OSC 2");
    const OscPanelFixture inside(panel);
    panel.setSize(200, 100);
    const auto titlePixel = [&panel] {
        // Inside the "O" of the title's first stroke.
        const auto image = panel.createComponentSnapshot(panel.getLocalBounds());
        juce::Colour brightest;
        for (int y = 4; y < 16; ++y)
            for (int x = 8; x < 14; ++x)
                if (image.getPixelAt(x, y).getBrightness() > brightest.getBrightness())
                    brightest = image.getPixelAt(x, y);
        return brightest;
    };

    // The accent outline at the middle of the top edge.
    const auto outlinePixel = [&panel] {
        return panel.createComponentSnapshot(panel.getLocalBounds()).getPixelAt(100, 1);
    };

    fixture.setParam(ParamIDs::osc2Enabled, 0.0f);
    EXPECT_FALSE(inside.sectionOn());
    const auto offTitle = titlePixel();
    const auto offOutline = outlinePixel();
    fixture.setParam(ParamIDs::osc2Enabled, 1.0f);
    EXPECT_TRUE(inside.sectionOn());
    const auto onTitle = titlePixel();
    EXPECT_GT(outlinePixel().getBrightness(), offOutline.getBrightness() + 0.2f);

    EXPECT_LT(std::abs(onTitle.getHue() - Theme::accent.getHue()), 0.02f);
    EXPECT_GT(onTitle.getBrightness(), offTitle.getBrightness() + 0.2f);
}
