/*
 * Tests the padlock geometry and the pixels that the lock and LED toggle looks paint. Each fixture
 * sets the button's toggle state without notification, paints the look's drawToggleButton into a
 * fresh transparent image and samples chosen pixels. Sample points come from StyleGeometry or from
 * fixed coordinates in the button's size. Colours that pass through an image are compared through
 * TestImages::storedAs or a channel tolerance, because premultiplied 8-bit storage can shift them.
 */
#include "TestImages.h"

#include "ui/style/LedButtonLookAndFeel.h"
#include "ui/style/LockButtonLookAndFeel.h"
#include "ui/style/StyleGeometry.h"
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

namespace
{
using TestImages::paint;

juce::uint8 byte(int value)
{
    // Narrowing to juce::uint8 makes withAlpha read the value on the 0 to 255 scale rather than as
    // a float.
    return static_cast<juce::uint8>(value);
}

TEST(StyleGeometry, PadlockProportionsFollowTheSmallerSide)
{
    // With side 18, the expected values work out as fractions of it: 0.62 × 18 = 11.16, 0.42 × 18
    // = 7.56, 0.12 × 18 = 2.16. Both cases fit side = smaller side − 2, with centreX at half the
    // width.
    const auto p = StyleGeometry::padlock(20, 20);
    EXPECT_FLOAT_EQ(p.side, 18.0f);
    EXPECT_FLOAT_EQ(p.bodyWidth, 11.16f);
    EXPECT_FLOAT_EQ(p.bodyHeight, 7.56f);
    EXPECT_FLOAT_EQ(p.bodyTop, 10.54f);
    EXPECT_NEAR(p.shackleRadius, 4.24f, 0.005f);
    EXPECT_FLOAT_EQ(p.strokeWidth, 2.16f);
    EXPECT_FLOAT_EQ(p.centreX, 10.0f);

    const auto wide = StyleGeometry::padlock(40, 10);
    EXPECT_FLOAT_EQ(wide.side, 8.0f);
    // The square is centred along the longer side: (40 − 8) / 2 = 16.
    EXPECT_FLOAT_EQ(wide.left, 16.0f);
    EXPECT_FLOAT_EQ(wide.strokeWidth, 1.6f); // the minimum, not 0.96
}

class LockStyleTest : public ::testing::Test
{
protected:
    juce::Image draw(bool on, bool over, bool down = false)
    {
        button.setToggleState(on, juce::dontSendNotification);
        return paint(40, 40, [&](juce::Graphics& g) { lnf.drawToggleButton(g, button, over, down); });
    }

    void SetUp() override
    {
        button.setButtonText("Lock");
        button.setSize(40, 40);
    }

    LockButtonLookAndFeel lnf;
    juce::ToggleButton button;
    // Geometry for the same 40 x 40 size the button gets in SetUp, so the points computed from it
    // fall on the painted lock.
    const StyleGeometry::Padlock p = StyleGeometry::padlock(40, 40);
};

TEST_F(LockStyleTest, ClosedLockIsWarmAndOpaqueWithAKeyhole)
{
    const auto image = draw(true, false);
    const auto body = image.getPixelAt(juce::roundToInt(p.centreX - 0.3f * p.bodyWidth),
                                       juce::roundToInt(p.bodyTop + 0.6f * p.bodyHeight));
    // Exact equality means the closed body is painted fully opaque in the warn colour.
    EXPECT_EQ(body, Theme::warn);
    const auto keyhole = image.getPixelAt(
        static_cast<int>(p.centreX), static_cast<int>(p.bodyTop + 0.32f * p.bodyHeight + 0.06f * p.side));
    EXPECT_LT(keyhole.getBrightness(), 0.2f);
    // The shackle's top stands over the body.
    const auto top =
        image.getPixelAt(static_cast<int>(p.centreX), static_cast<int>(p.bodyTop - p.shackleRadius));
    EXPECT_EQ(top, Theme::warn);
}

TEST_F(LockStyleTest, OpenLockIsDimUnlessTheMouseIsOver)
{
    const juce::Point<int> bodyPoint(juce::roundToInt(p.centreX),
                                     juce::roundToInt(p.bodyTop + 0.5f * p.bodyHeight));
    const auto resting = draw(false, false).getPixelAt(bodyPoint.x, bodyPoint.y);
    // No keyhole when open; the body covers the part of the shackle that falls inside it.
    EXPECT_LE(
        TestImages::channelDistance(resting, TestImages::storedAs(Theme::textDim.withAlpha(byte(0x8C)))), 1);
    const auto dimmed = draw(false, false);
    // Point (15, 31) lies where the shackle crosses the body; matching the plain body shows the
    // two translucent layers do not stack there.
    EXPECT_LE(TestImages::channelDistance(dimmed.getPixelAt(15, 31), resting), 1)
        << "shackle inside the body";
    const auto hovered = draw(false, true).getPixelAt(bodyPoint.x, bodyPoint.y);
    EXPECT_EQ(hovered, Theme::textDim);
    EXPECT_EQ(draw(true, true).getPixelAt(bodyPoint.x - 5, bodyPoint.y), Theme::warn);

    // The open shackle has swung over to the left about its right foot: its top has dropped
    // into the body, leaving a low hump over the body's right half.
    const auto open = draw(false, true);
    // The closed shackle's top point is empty once the shackle has swung open.
    EXPECT_EQ(open.getPixelAt(static_cast<int>(p.centreX), static_cast<int>(p.bodyTop - p.shackleRadius))
                  .getAlpha(),
              0);
    // Scans rows from the top and returns the first pixel with any alpha, or (-1, -1) for a blank
    // image.
    const auto topmostLit = [](const juce::Image& image) {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getAlpha() > 0)
                    return juce::Point<int>(x, y);
        return juce::Point<int>(-1, -1);
    };
    const auto closedTop = topmostLit(draw(true, true));
    const auto openTop = topmostLit(open);
    // The open top sits at least six rows below the closed top, yet still above the body and right
    // of centre.
    EXPECT_GT(openTop.y, closedTop.y + 5);
    EXPECT_LT(static_cast<float>(openTop.y), p.bodyTop - 1.0f);
    EXPECT_GT(static_cast<float>(openTop.x), p.centreX - 2.0f);
}

TEST_F(LockStyleTest, HoldingTheMouseDownChangesNothing)
{
    // The mouse-down flag must not change the image in any of the four on/over states.
    for (const bool on : { false, true })
        for (const bool over : { false, true })
            EXPECT_TRUE(TestImages::samePixels(draw(on, over, true), draw(on, over, false))) << on << over;
}

TEST_F(LockStyleTest, ButtonColoursAndCaptionTakeNoPart)
{
    // Painted before the colours and caption change, so the second drawing can be compared against
    // it.
    const auto plain = draw(true, false);
    button.setColour(juce::ToggleButton::tickColourId, juce::Colours::red);
    button.setColour(juce::ToggleButton::textColourId, juce::Colours::blue);
    button.setButtonText("A much longer caption");
    EXPECT_TRUE(TestImages::samePixels(draw(true, false), plain));
}

class LedStyleTest : public ::testing::Test
{
protected:
    // The image takes the button's current size, so a test that resizes the button also resizes
    // what is painted.
    juce::Image draw(bool on, bool over, bool down = false)
    {
        button.setToggleState(on, juce::dontSendNotification);
        return paint(button.getWidth(), button.getHeight(),
                     [&](juce::Graphics& g) { lnf.drawToggleButton(g, button, over, down); });
    }

    void SetUp() override { button.setSize(24, 20); }

    LedButtonLookAndFeel lnf;
    juce::ToggleButton button;
};

TEST_F(LedStyleTest, LitPadTakesTheTickColourAsGivenOverItsGlow)
{
    const auto tick = juce::Colour(0xFF5EC8F2).withAlpha(byte(0x80));
    button.setColour(juce::ToggleButton::tickColourId, tick);
    const auto image = draw(true, false);

    // The glow alone shows in the outer pixel ring.
    EXPECT_EQ(image.getPixelAt(0, 10), TestImages::storedAs(tick.withAlpha(byte(0x59))));
    // The pad: the tick colour at its own alpha over the glow.
    const auto pad = image.getPixelAt(12, 4);
    // Source-over of the pad on the glow: 0.502 + 0.349 × (1 − 0.502) ≈ 0.676. The tick's own 0x80
    // alpha is kept rather than scaled.
    const float expectedAlpha = 0x80 / 255.0f + (0x59 / 255.0f) * (1.0f - 0x80 / 255.0f);
    EXPECT_NEAR(pad.getFloatAlpha(), expectedAlpha, 2.0f / 255.0f);
}

TEST_F(LedStyleTest, UnlitPadIsAFaintFillWithAnOutline)
{
    const auto tick = juce::Colour(0xFFFFAA00).withAlpha(byte(0x80));
    button.setColour(juce::ToggleButton::tickColourId, tick);
    const auto image = draw(false, false);
    // An unlit pad is the tick colour at alpha 0x24; the outer column stays empty and the outline
    // one pixel in is more opaque than the fill.
    EXPECT_EQ(image.getPixelAt(12, 4), TestImages::storedAs(tick.withAlpha(byte(0x24))));
    EXPECT_EQ(image.getPixelAt(0, 10).getAlpha(), 0);    // no glow
    EXPECT_GT(image.getPixelAt(1, 10).getAlpha(), 0x24); // the outline
}

TEST_F(LedStyleTest, HoverBrightensAndHoldingDownChangesNothing)
{
    button.setColour(juce::ToggleButton::tickColourId, juce::Colours::orange);
    // How bright a pixel shows over black.
    const auto light = [](juce::Colour c) {
        // getPixelAt reads back unpremultiplied channels, so scaling their sum by alpha gives how
        // much light the pixel adds over black.
        return static_cast<float>(c.getRed() + c.getGreen() + c.getBlue()) * c.getFloatAlpha();
    };
    for (const bool on : { false, true })
    {
        // Hover must add more than 10 of this measure, in both toggle states.
        EXPECT_GT(light(draw(on, true).getPixelAt(12, 4)), light(draw(on, false).getPixelAt(12, 4)) + 10.0f)
            << on;
        EXPECT_TRUE(TestImages::samePixels(draw(on, true, true), draw(on, true, false))) << on;
    }
}

TEST_F(LedStyleTest, TinyPadStillGlowsOverTheWholeButton)
{
    // At 2 x 2 the image shrinks with the button, and every one of its four pixels must still
    // carry some glow.
    button.setSize(2, 2);
    button.setColour(juce::ToggleButton::tickColourId, juce::Colours::orange);
    const auto image = draw(true, false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_GT(image.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
}
} // namespace
