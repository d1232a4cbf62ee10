/*
 * Checks the limiter meter at two levels. First, LimiterMeterColumn's static helpers run as pure
 * functions on one column rectangle: the value text, the measured track, fill and rows, and the
 * falling peak. Then a whole LimiterMeterComponent on a RenderFixture processor is placed by
 * WidgetHost and read through LimiterMeterFixture. The component tests write the processor's
 * uiInputLevelDb, uiOutputLevelDb and uiGainReductionDb and call tick() themselves, so each shown
 * level is read at a known step.
 */
#include "LimiterMeterFixture.h"
#include "WidgetFixture.h"

#include "core/ParamIDs.h"
#include "support/RenderFixture.h"
#include "ui/controls/LimiterMeterColumn.h"
#include "ui/controls/LimiterMeterComponent.h"

#include <gtest/gtest.h>

namespace
{
// A column of the meter at the editor's size.
const juce::Rectangle<int> column { 6, 92, 66, 110 };
} // namespace

TEST(LimiterMeterColumn, ValueTextHasOneDecimalAndASign)
{
    // Values at or below -99 read "-inf", and a negative zero and 0.04, which rounds to zero, both
    // read "+0.0" rather than "-0.0".
    const std::pair<float, const char*> cases[] {
        { -120.0f, "-inf" }, { -99.0f, "-inf" }, { -98.9f, "-98.9" }, { -4.0f, "-4.0" },
        { 0.0f, "+0.0" },    { -0.0f, "+0.0" },  { 7.3f, "+7.3" },    { 0.04f, "+0.0" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(LimiterMeterColumn::decibelText(value), text) << value;
}

TEST(LimiterMeterColumn, LevelBarsSpanMinusSixtyToPlusSixDecibels)
{
    struct Case
    {
        float level;
        int fillHeight;
        juce::Colour colour;
        const char* text;
    };
    // Worked case: the span is 66 dB, so -4 dB gives p = 56/66 = 0.848, and 0.848 × 75 = 63.6
    // fills 63 pixels, the whole pixel below; 0 dB gives 68.2, so 68.
    const Case cases[] {
        { -120.0f, 0, Theme::meterGood, "-inf" }, // silence: the engine's floor
        { -4.0f, 63, Theme::meterGood, "-4.0" },  // p = 0.848
        { 0.0f, 68, Theme::meterHot, "+0.0" },    // p = 0.909
        { 7.3f, 75, Theme::meterHot, "+7.3" },    // past the top: full, true value
    };
    for (const auto& c : cases)
    {
        const auto look = LimiterMeterColumn::measure(column, c.level, -60.0f, 6.0f, false);
        // Every level yields the same track: 16 wide and centred in the column (6 + 33 - 8 = 31),
        // running from y 109 to 184, with the fill growing up from 184.
        EXPECT_EQ(look.track, juce::Rectangle<int>(31, 109, 16, 75)) << c.level;
        EXPECT_EQ(look.fill, juce::Rectangle<int>(31, 184 - c.fillHeight, 16, c.fillHeight)) << c.level;
        EXPECT_EQ(look.fillColour, c.colour) << c.level;
        EXPECT_EQ(look.valueColour, Theme::text) << c.level;
        EXPECT_EQ(look.valueText, c.text) << c.level;
        EXPECT_EQ(look.captionRow, juce::Rectangle<int>(10, 94, 58, 13)) << c.level;
        EXPECT_EQ(look.valueRow, juce::Rectangle<int>(10, 186, 58, 14)) << c.level;
    }
}

TEST(LimiterMeterColumn, GainReductionReadsNegativeInTheWarningColour)
{
    // In gain-reduction mode the amount reads negated; 0.08 already reads "-0.1" but keeps the
    // text colour, while 0.2 turns the value to the warning colour, and zero still reads "+0.0".
    const std::tuple<float, juce::Colour, const char*> cases[] {
        { 0.0f, Theme::text, "+0.0" },
        { 0.08f, Theme::text, "-0.1" },
        { 0.2f, Theme::warn, "-0.2" },
        { 3.5f, Theme::warn, "-3.5" },
    };
    for (const auto& [reduction, textColour, text] : cases)
    {
        const auto look = LimiterMeterColumn::measure(column, reduction, 0.0f, 24.0f, true);
        EXPECT_EQ(look.valueColour, textColour) << reduction;
        EXPECT_EQ(look.valueText, text) << reduction;
        EXPECT_EQ(look.fillColour, Theme::warn) << reduction;
    }
    EXPECT_EQ(LimiterMeterColumn::measure(column, 24.0f, 0.0f, 24.0f, true).fill.getHeight(), 75);
}

TEST(LimiterMeterColumn, FallsOnePointTwoDecibelsPerTickAndRisesAtOnce)
{
    float shown = 0.0f;
    for (int tick = 1; tick <= 24; ++tick)
    {
        shown = LimiterMeterColumn::fallToward(shown, -30.0f);
        EXPECT_NEAR(shown, -1.2f * static_cast<float>(tick), 1e-4f);
    }
    // 25 steps of 1.2 dB cover the 30 dB exactly, and at 33 ms per tick that is the 0.825 s noted.
    shown = LimiterMeterColumn::fallToward(shown, -30.0f);
    EXPECT_NEAR(shown, -30.0f, 1e-4f); // 25 ticks, 0.825 s
    EXPECT_EQ(LimiterMeterColumn::fallToward(-30.0f, -30.0f), -30.0f);
    EXPECT_EQ(LimiterMeterColumn::fallToward(-30.0f, 0.0f), 0.0f);
}

class LimiterMeterTest : public ::testing::Test
{
protected:
    // Members are built in their declared order, so fixture and host exist before meter is created
    // from them and before inside wraps it; the meter gets the editor's 210 by 208.
    LimiterMeterTest()
        : meter(host.hold(std::make_unique<LimiterMeterComponent>(fixture.proc()), { 0, 0, 210, 208 })),
          inside(meter)
    {
    }

    RenderFixture fixture;
    WidgetHost host;
    LimiterMeterComponent& meter;
    LimiterMeterFixture inside;
};

TEST_F(LimiterMeterTest, LayoutAtTheEditorsSize)
{
    // Worked layout: a 6-pixel margin, the knob 152 wide, and the lock right after it at 158,
    // ending at 204 = 210 - 6. The three meters split the 198-pixel width into 66 each, start at
    // 92 = 6 + 80 + 6 and are 110 tall to leave the bottom margin.
    EXPECT_EQ(inside.thresholdKnob().getBounds(), juce::Rectangle<int>(6, 6, 152, 80));
    EXPECT_EQ(inside.lockButton().getBounds(), juce::Rectangle<int>(158, 6, 46, 22));
    const auto& areas = inside.meterAreas();
    EXPECT_EQ(areas[0], juce::Rectangle<int>(6, 92, 66, 110));
    EXPECT_EQ(areas[1], juce::Rectangle<int>(72, 92, 66, 110));
    EXPECT_EQ(areas[2], juce::Rectangle<int>(138, 92, 66, 110));
    EXPECT_EQ(LimiterMeterColumn::measure(areas[1], 0.0f, -60.0f, 6.0f, false).track.getWidth(), 16);

    // 11 pixels is less than the two margins, so every width must clamp at 0 rather than go
    // negative.
    meter.setSize(11, 208);
    EXPECT_EQ(inside.thresholdKnob().getWidth(), 0);
    EXPECT_EQ(inside.lockButton().getWidth(), 0);
    for (const auto& area : inside.meterAreas())
        EXPECT_EQ(area.getWidth(), 0);
    meter.createComponentSnapshot(meter.getLocalBounds()); // paints without failing
}

TEST_F(LimiterMeterTest, ShownLevelsFollowTheEngineWithAFallingPeak)
{
    EXPECT_EQ(inside.shownLevels(), (std::array<float, 3> { -100.0f, -100.0f, 0.0f }));

    auto& p = fixture.proc();
    p.uiInputLevelDb = 0.0f;
    p.uiOutputLevelDb = -3.0f;
    p.uiGainReductionDb = 3.0f;
    meter.tick();
    EXPECT_EQ(inside.shownLevels(), (std::array<float, 3> { 0.0f, -3.0f, 3.0f }));

    p.uiInputLevelDb = -30.0f;
    p.uiOutputLevelDb = -3.5f;
    p.uiGainReductionDb = 0.0f;
    // Each level falls at most 1.2 dB per tick toward the engine: input goes 0 to -1.2 instead of
    // -30, output goes -3 to -3.5 in full since that step is smaller, and gain reduction goes 3 to
    // 1.8.
    meter.tick();
    EXPECT_NEAR(inside.shownLevels()[0], -1.2f, 1e-6f);
    EXPECT_NEAR(inside.shownLevels()[1], -3.5f, 1e-6f);
    EXPECT_NEAR(inside.shownLevels()[2], 1.8f, 1e-6f);
}

TEST_F(LimiterMeterTest, KnobAndLockAreBoundToTheLimiterParameters)
{
    EXPECT_EQ(inside.thresholdKnob().getParamId(), ParamIDs::limiterThreshold);
    EXPECT_EQ(inside.thresholdKnob().getLabel().getText(), "Threshold");
    fixture.setParam(ParamIDs::limiterLocked, 1.0f);
    EXPECT_TRUE(inside.lockButton().getToggleState());
    inside.lockButton().setToggleState(false, juce::sendNotificationSync);
    EXPECT_EQ(fixture.param(ParamIDs::limiterLocked), 0.0f);
}
