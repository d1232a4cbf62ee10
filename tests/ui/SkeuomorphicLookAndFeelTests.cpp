/*
 * Tests SkeuomorphicLookAndFeel's colour scheme, its fonts and its drawing, along with
 * StyleGeometry's sizes. Font checks compare typefaces with AppFonts::ui and require plain style.
 * Drawing checks paint into small images and probe pixels at positions worked out from
 * StyleGeometry::knob and simple angle maths. The linear slider styles other than LinearVertical
 * are compared whole with LookAndFeel_V4.
 */
#include "TestImages.h"

#include "ui/style/AppFonts.h"
#include "ui/style/SkeuomorphicLookAndFeel.h"
#include "ui/style/StyleGeometry.h"
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using TestImages::paint;

// Each test gets a fresh look and feel, so colours set in one test can't leak into another.
class SkeuomorphicLookAndFeelTest : public ::testing::Test
{
protected:
    SkeuomorphicLookAndFeel lnf;
};

// Compares typeface pointers only. The height given to AppFonts::ui doesn't enter the comparison,
// so any height works here.
bool isCondensed(const juce::Font& font)
{
    return font.getTypefacePtr() == AppFonts::ui(10.0f).getTypefacePtr() && !font.isBold()
           && !font.isItalic();
}

TEST_F(SkeuomorphicLookAndFeelTest, SetsTheWindowsColourScheme)
{
    // Each id that the look and feel sets is paired with the colour it must return. The outlines
    // use the accent at partial alpha.
    const std::pair<int, juce::Colour> colours[] = {
        { juce::Label::textColourId, Theme::text },
        { juce::TextButton::textColourOffId, Theme::text },
        { juce::TextButton::textColourOnId, Theme::background },
        { juce::ComboBox::backgroundColourId, Theme::panelLight },
        { juce::ComboBox::textColourId, Theme::text },
        { juce::ComboBox::outlineColourId, Theme::accent.withAlpha(static_cast<juce::uint8>(0x66)) },
        { juce::PopupMenu::backgroundColourId, Theme::panel },
        { juce::PopupMenu::textColourId, Theme::text },
        { juce::PopupMenu::highlightedBackgroundColourId, Theme::accent },
        { juce::PopupMenu::highlightedTextColourId, Theme::background },
        { juce::TextEditor::backgroundColourId, Theme::background },
        { juce::TextEditor::textColourId, Theme::text },
        { juce::TextEditor::outlineColourId, Theme::accent.withAlpha(static_cast<juce::uint8>(0x66)) },
        { juce::Slider::textBoxBackgroundColourId, Theme::background },
        { juce::Slider::textBoxTextColourId, Theme::text },
        { juce::Slider::textBoxOutlineColourId, Theme::accent.withAlpha(static_cast<juce::uint8>(0x4C)) },
    };
    for (const auto& [id, colour] : colours)
        EXPECT_EQ(lnf.findColour(id).getARGB(), colour.getARGB()) << std::hex << id;

    // Everything else keeps the framework's dark scheme.
    juce::LookAndFeel_V4 framework;
    // One id that isn't set, checked against a plain LookAndFeel_V4, stands for the rest of the
    // framework's defaults.
    EXPECT_EQ(lnf.findColour(juce::Slider::thumbColourId), framework.findColour(juce::Slider::thumbColourId));
}

TEST_F(SkeuomorphicLookAndFeelTest, CaptionFontsGrowWithTheControlUpTo22Pixels)
{
    // The font height is the control height minus 6, capped at 16. So 20 gives 14, 22 gives 16, 24
    // and 30 stay at 16, and 10 gives 4.
    const std::pair<int, float> cases[] = {
        { 20, 14.0f }, { 22, 16.0f }, { 24, 16.0f }, { 30, 16.0f }, { 10, 4.0f }
    };
    for (const auto& [height, fontHeight] : cases)
    {
        juce::TextButton button;
        const auto buttonFont = lnf.getTextButtonFont(button, height);
        EXPECT_FLOAT_EQ(buttonFont.getHeight(), fontHeight) << height;
        EXPECT_TRUE(isCondensed(buttonFont));

        juce::ComboBox box;
        box.setSize(100, height);
        const auto boxFont = lnf.getComboBoxFont(box);
        EXPECT_FLOAT_EQ(boxFont.getHeight(), fontHeight) << height;
        EXPECT_TRUE(isCondensed(boxFont));
    }
    // The popup menu font doesn't depend on any control and stays at 15.
    EXPECT_FLOAT_EQ(lnf.getPopupMenuFont().getHeight(), 15.0f);
    EXPECT_TRUE(isCondensed(lnf.getPopupMenuFont()));
}

TEST_F(SkeuomorphicLookAndFeelTest, LabelFontKeepsOnlyTheLabelsHeight)
{
    juce::Label label;
    // The label is given bold italic, and the look and feel must drop both styles and keep only
    // the 11-pixel height.
    label.setFont(juce::Font(11.0f, juce::Font::bold | juce::Font::italic));
    const auto font = lnf.getLabelFont(label);
    EXPECT_FLOAT_EQ(font.getHeight(), 11.0f);
    EXPECT_TRUE(isCondensed(font));
}

TEST(StyleGeometry, ToggleCaptionIsSixTenthsOfTheInsideUpTo14)
{
    // The inside is the height minus 2, and the caption is 0.6 of it, capped at 14. So 20 gives
    // 0.6 × 18 = 10.8, 25 gives 0.6 × 23 = 13.8, and 30 would give 16.8, which is capped at 14.
    EXPECT_FLOAT_EQ(StyleGeometry::toggleCaptionHeight(30), 14.0f);
    EXPECT_FLOAT_EQ(StyleGeometry::toggleCaptionHeight(20), 10.8f);
    EXPECT_FLOAT_EQ(StyleGeometry::toggleCaptionHeight(25), 13.8f);
}

TEST(StyleGeometry, KnobFitsTheSmallerSideAndIsCentred)
{
    // The smaller side, 60, less 2 on each side, gives a 56-pixel square. It is centred in the
    // 80-pixel height at y = (80 − 56) / 2 = 12.
    const auto tall = StyleGeometry::knob(0, 0, 60, 80);
    EXPECT_EQ(tall.square, juce::Rectangle<float>(2.0f, 12.0f, 56.0f, 56.0f)); // 10 below the box's top
    EXPECT_FLOAT_EQ(tall.radius, 28.0f);
    EXPECT_FLOAT_EQ(tall.trackWidth, 6.16f);
    EXPECT_NEAR(tall.capRadius, 21.224f, 1.0e-4f);
    EXPECT_EQ(tall.centre, juce::Point<float>(30.0f, 40.0f));

    // Here the height limits the square: 40 − 4 = 36. It is centred at x = 10 + (100 − 36) / 2 =
    // 42 and sits at y = 5 + 2 = 7.
    const auto wide = StyleGeometry::knob(10, 5, 100, 40);
    EXPECT_EQ(wide.square, juce::Rectangle<float>(42.0f, 7.0f, 36.0f, 36.0f));

    // A 3 x 3 box leaves no room once the inset is taken off, and the radius must come out as 0,
    // not negative.
    const auto tiny = StyleGeometry::knob(0, 0, 3, 3);
    EXPECT_FLOAT_EQ(tiny.radius, 0.0f);
}

// Paints a 100 x 100 knob with the framework's default rotary range (-2.4 .. 2.4 rad).
juce::Image knobImage(SkeuomorphicLookAndFeel& lnf, juce::Slider& slider, float position)
{
    return paint(100, 100, [&](juce::Graphics& g) {
        lnf.drawRotarySlider(g, 0, 0, 100, 100, position, -2.4f, 2.4f, slider);
    });
}

// Gives the whole pixel at `radius` from the knob's centre (50, 50), rounded to the nearest pixel.
juce::Point<int> onCircle(float angle, float radius)
{
    // Angles from twelve o'clock, clockwise.
    return { juce::roundToInt(50.0f + radius * std::sin(angle)),
             juce::roundToInt(50.0f - radius * std::cos(angle)) };
}

TEST_F(SkeuomorphicLookAndFeelTest, KnobPointerTurnsClockwiseFromTwelveOClock)
{
    juce::Slider slider;
    const auto k = StyleGeometry::knob(0, 0, 100, 100);
    // Slider positions 0, 0.5 and 1 are expected to map linearly onto −2.4, 0 and 2.4 rad. At each
    // one, the point 0.6 of the cap radius along the pointer must be accent, and the opposite
    // point must not.
    for (const auto& [position, angle] :
         { std::pair { 0.0f, -2.4f }, std::pair { 0.5f, 0.0f }, std::pair { 1.0f, 2.4f } })
    {
        const auto image = knobImage(lnf, slider, position);
        const auto tip = onCircle(angle, 0.6f * k.capRadius);
        EXPECT_LE(TestImages::channelDistance(image.getPixelAt(tip.x, tip.y), Theme::accent), 2) << position;
        const auto opposite = onCircle(angle + juce::MathConstants<float>::pi, 0.6f * k.capRadius);
        EXPECT_GT(TestImages::channelDistance(image.getPixelAt(opposite.x, opposite.y), Theme::accent), 100)
            << position;
    }
}

TEST_F(SkeuomorphicLookAndFeelTest, KnobValueArcRunsFromTheStartToTheValue)
{
    juce::Slider slider;
    slider.setColour(juce::Slider::rotarySliderFillColourId, juce::Colours::red);
    const auto k = StyleGeometry::knob(0, 0, 100, 100);
    // The value arc is probed along the middle of the track.
    const float arcRadius = k.radius - k.trackWidth / 2.0f;

    const auto half = knobImage(lnf, slider, 0.5f);
    // −1.2 rad lies between the start at −2.4 and the half-way value at 0, while +1.2 lies beyond
    // that value.
    const auto passed = onCircle(-1.2f, arcRadius), ahead = onCircle(1.2f, arcRadius);
    EXPECT_EQ(half.getPixelAt(passed.x, passed.y), juce::Colours::red);
    EXPECT_LT(half.getPixelAt(ahead.x, ahead.y).getBrightness(), 0.1f); // the dark track

    const auto full = knobImage(lnf, slider, 1.0f);
    EXPECT_EQ(full.getPixelAt(ahead.x, ahead.y), juce::Colours::red);
    const auto none = knobImage(lnf, slider, 0.0f);
    // At position 0 the arc has no length, so even the passed point stays unlit.
    EXPECT_NE(none.getPixelAt(passed.x, passed.y), juce::Colours::red);
}

TEST_F(SkeuomorphicLookAndFeelTest, NonVerticalSlidersAreDrawnAsTheFrameworkDrawsThem)
{
    juce::LookAndFeel_V4 framework;
    // Every style here, the three-value vertical one included, must match the framework pixel for
    // pixel. Only LinearVertical is drawn by this look and feel.
    for (const auto style : { juce::Slider::LinearHorizontal, juce::Slider::TwoValueHorizontal,
                              juce::Slider::LinearBar, juce::Slider::ThreeValueVertical })
    {
        juce::Slider slider(style, juce::Slider::NoTextBox);
        slider.setBounds(0, 0, 120, 40);
        const auto draw = [&](juce::LookAndFeel& look) {
            return paint(120, 40, [&](juce::Graphics& g) {
                look.drawLinearSlider(g, 2, 2, 116, 36, 70.0f, 30.0f, 90.0f, style, slider);
            });
        };
        EXPECT_TRUE(TestImages::samePixels(draw(lnf), draw(framework))) << style;
    }
}

TEST_F(SkeuomorphicLookAndFeelTest, VerticalFaderIsLitFromTheBottomUpToTheThumb)
{
    juce::Slider slider(juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setColour(juce::Slider::trackColourId, juce::Colours::lime);
    const auto image = paint(30, 120, [&](juce::Graphics& g) {
        // The slider position 40 is the thumb's y. The groove below it, down to y = 120, must be
        // lit, and the groove above it must be dark.
        lnf.drawLinearSlider(g, 0, 0, 30, 120, 40.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, slider);
    });
    // Groove 6 wide, centred at x = 15; thumb 16 across at y = 40.
    EXPECT_EQ(image.getPixelAt(15, 100), juce::Colours::lime);
    EXPECT_EQ(image.getPixelAt(15, 60), juce::Colours::lime);
    EXPECT_NE(image.getPixelAt(15, 20), juce::Colours::lime);
    EXPECT_LE(TestImages::channelDistance(image.getPixelAt(15, 20), Theme::background), 3);
    EXPECT_EQ(image.getPixelAt(3, 100).getAlpha(), 0); // nothing beside the groove
}

// Paints only the button's background, at the button's own size.
juce::Image keyImage(SkeuomorphicLookAndFeel& lnf, juce::TextButton& button, juce::Colour colour, bool over,
                     bool down)
{
    return paint(button.getWidth(), button.getHeight(),
                 [&](juce::Graphics& g) { lnf.drawButtonBackground(g, button, colour, over, down); });
}

TEST_F(SkeuomorphicLookAndFeelTest, TextButtonIsLitFromItsOnColourOnlyWhileOn)
{
    juce::TextButton button;
    button.setSize(60, 24);
    // Off: every key looks the same, whatever colour it is given.
    EXPECT_TRUE(TestImages::samePixels(keyImage(lnf, button, juce::Colours::red, false, false),
                                       keyImage(lnf, button, juce::Colours::blue, false, false)));
    const auto off = keyImage(lnf, button, juce::Colours::red, false, false).getPixelAt(30, 12);
    // The off key's centre must be a dark grey, with equal channels and a brightness under 0.3.
    EXPECT_TRUE(off.getRed() == off.getGreen() && off.getGreen() == off.getBlue())
        << off.toDisplayString(true);
    EXPECT_LT(off.getBrightness(), 0.3f);

    button.setToggleState(true, juce::dontSendNotification);
    const auto on = keyImage(lnf, button, juce::Colours::red, false, false).getPixelAt(30, 12);
    EXPECT_GT(on.getRed(), 200);
    EXPECT_LT(on.getGreen(), 60);

    // Held down, the body runs from the base colour itself, so its top is darker than at rest.
    button.setToggleState(false, juce::dontSendNotification);
    EXPECT_LT(keyImage(lnf, button, {}, false, true).getPixelAt(30, 3).getBrightness(),
              keyImage(lnf, button, {}, false, false).getPixelAt(30, 3).getBrightness());
}

TEST_F(SkeuomorphicLookAndFeelTest, TogglePillIsLitWhenOnAndDarkensWhileHeld)
{
    juce::ToggleButton button;
    button.setSize(60, 24);
    // Paints the pill with highlighting off, varying only whether it is held down.
    const auto draw = [&](bool down) {
        return paint(60, 24, [&](juce::Graphics& g) { lnf.drawToggleButton(g, button, false, down); });
    };
    EXPECT_LT(draw(false).getPixelAt(30, 12).getBrightness(), 0.2f);

    button.setToggleState(true, juce::dontSendNotification);
    const auto lit = draw(false).getPixelAt(30, 12);
    EXPECT_GT(lit.getRed(), 200);
    EXPECT_GT(lit.getGreen(), 170);
    EXPECT_LT(lit.getBlue(), 40);
    // Held down while on, the pill must be darker than when it is on and at rest.
    EXPECT_LT(draw(true).getPixelAt(30, 12).getBrightness(), lit.getBrightness());
}
} // namespace
