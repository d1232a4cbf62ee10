/*
 * Pixel tests for SkeuoPanel's painters. Each test paints into a small image through
 * TestImages::paint, where untouched pixels stay fully transparent. It then reads alpha,
 * brightness or channel distance at chosen pixels, or compares two images whole. Together they fix
 * the sizes below which nothing is drawn, the waveform's segment count, level clamping and swing,
 * the panel outline's alpha clamping and extent, grid lines kept on whole pixels, and that the
 * painters restore the clip.
 */
#include "TestImages.h"

#include "ui/style/SkeuoPanel.h"
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

namespace
{
using TestImages::paint;

// Paints one panel at `area` with corner size 6 into a 60 x 40 image, passing the outline's accent
// alpha and thickness through unchanged.
juce::Image panel(juce::Rectangle<float> area, float accentAlpha, float outline)
{
    return paint(60, 40, [&](juce::Graphics& g) {
        SkeuoPanel::paintPanel(g, area, 6.0f, Theme::panel, accentAlpha, outline);
    });
}

// Paints the live waveform into an 80 x 40 image. The phase defaults to 0.7 so that callers that
// don't care get the same picture each time.
juce::Image waveform(juce::Rectangle<float> area, float level, float phase = 0.7f)
{
    return paint(80, 40, [&](juce::Graphics& g) { SkeuoPanel::paintLiveWaveform(g, area, level, phase); });
}

TEST(SkeuoPanel, AreasBelowEachPaintersMinimumDrawNothing)
{
    struct Case
    {
        const char* what;
        std::function<void(juce::Graphics&)> paintFn;
    };
    // Each painter gets a zero or negative side. The waveform instead gets a side of 3.9, just
    // under the 4 that the check after the loop shows is drawn.
    const Case cases[] = {
        { "panel, no width",
          [](auto& g) {
              SkeuoPanel::paintPanel(g, { 5, 5, 0, 20 }, 4, Theme::panel, 1, 2);
          } },
        { "panel, negative height",
          [](auto& g) {
              SkeuoPanel::paintPanel(g, { 5, 5, 20, -3 }, 4, Theme::panel, 1, 2);
          } },
        { "filler plate, no height",
          [](auto& g) {
              SkeuoPanel::paintFillerPlate(g, { 5, 5, 20, 0 }, 5);
          } },
        { "filler plate, negative width",
          [](auto& g) {
              SkeuoPanel::paintFillerPlate(g, { 5, 5, -1, 9 }, 5);
          } },
        { "well, no width",
          [](auto& g) {
              SkeuoPanel::paintRecessedWell(g, { 5, 5, 0, 20 }, 4);
          } },
        { "well, no height",
          [](auto& g) {
              SkeuoPanel::paintRecessedWell(g, { 5, 5, 20, 0 }, 4);
          } },
        { "waveform, 3.9 high",
          [](auto& g) {
              SkeuoPanel::paintLiveWaveform(g, { 5, 5, 30, 3.9f }, 1, 0);
          } },
        { "waveform, 3.9 wide",
          [](auto& g) {
              SkeuoPanel::paintLiveWaveform(g, { 5, 5, 3.9f, 30 }, 1, 0);
          } },
    };
    // A 40 x 40 image is enough for all of them, since every case area lies inside it.
    for (const auto& c : cases)
        EXPECT_TRUE(TestImages::isFullyTransparent(paint(40, 40, c.paintFn))) << c.what;

    EXPECT_FALSE(TestImages::isFullyTransparent(waveform({ 5, 5, 4, 4 }, 1.0f))) << "4 x 4 is drawn";
}

TEST(SkeuoPanel, WaveformSegmentCountFollowsTheWidth)
{
    // The counts follow width / 3 truncated, with a minimum of 16. For example, 51 gives 17, 60
    // gives 20, 299.5 gives 99, and 50.9 truncates to 16. A width of 4 gives only 1, so it is
    // raised to 16.
    const std::pair<float, int> cases[] = {
        { 4.0f, 16 }, { 50.9f, 16 }, { 51.0f, 17 }, { 60.0f, 20 }, { 299.5f, 99 }
    };
    for (const auto& [width, segments] : cases)
        EXPECT_EQ(SkeuoPanel::liveWaveformSegments(width), segments) << width;
}

TEST(SkeuoPanel, WaveformLevelIsClampedToZeroOne)
{
    const juce::Rectangle<float> area(4, 4, 70, 32);
    // Levels above 1 must paint as 1 and levels below 0 as 0. The 0.5 case proves that the level
    // changes the picture at all, so the first two checks can't pass vacuously.
    EXPECT_TRUE(TestImages::samePixels(waveform(area, 2.0f), waveform(area, 1.0f)));
    EXPECT_TRUE(TestImages::samePixels(waveform(area, -1.0f), waveform(area, 0.0f)));
    EXPECT_FALSE(TestImages::samePixels(waveform(area, 0.5f), waveform(area, 1.0f)));
}

TEST(SkeuoPanel, SilentWaveformIsAFaintFlatLineOnTheMidline)
{
    // Midline at y = 20.5: the 2.2-pixel stroke covers row 20 completely.
    const auto image = waveform({ 4, 4, 70, 33 }, 0.0f);
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    // Rows 19 and 21 are left unchecked, and columns start at 8. Only row 20 and the rows clear of
    // the stroke are asserted.
    for (int y = 0; y < data.height; ++y)
        for (int x = 8; x < 70; ++x)
        {
            const auto alpha = data.getPixelColour(x, y).getAlpha();
            if (y == 20)
            {
                EXPECT_NEAR(alpha, 0x40, 1) << x;
            }
            else if (y < 19 || y > 21)
            {
                EXPECT_EQ(alpha, 0) << x << "," << y;
            }
        }
}

TEST(SkeuoPanel, FullWaveformSwingsOverMostOfTheHeightAtFullStrength)
{
    // The area's midline is 4 + 32 / 2 = 20. The phase is 0 so that the swing is the same on every
    // run.
    const auto image = waveform({ 4, 4, 70, 32 }, 1.0f, 0.0f);
    // `top` starts at the image height and `bottom` at 0, so the first drawn pixel moves both.
    int top = 40, bottom = 0, strongest = 0;
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
            if (const auto alpha = data.getPixelColour(x, y).getAlpha(); alpha > 0)
            {
                top = juce::jmin(top, y);
                bottom = juce::jmax(bottom, y);
                strongest = juce::jmax(strongest, static_cast<int>(alpha));
            }
    // Amplitude 0.42 x 32 = 13.4 about the midline 20, plus half the stroke.
    EXPECT_NEAR(top, 20 - 13.4 - 1.1, 1.0);
    EXPECT_NEAR(bottom, 20 + 13.4 + 1.1, 1.0);
    // At full level the stroke's alpha reaches 0xBF, against 0x40 for the silent line.
    EXPECT_NEAR(strongest, 0xBF, 1);
}

TEST(SkeuoPanel, PanelOutlineAlphaIsClampedAndZeroIsInvisible)
{
    const juce::Rectangle<float> area(2, 2, 56, 36);
    // With a zero alpha the outline's thickness cannot show.
    EXPECT_TRUE(TestImages::samePixels(panel(area, 0.0f, 1.0f), panel(area, 0.0f, 4.0f)));
    // A negative alpha must paint exactly as 0, and 1.5 exactly as 1.
    EXPECT_TRUE(TestImages::samePixels(panel(area, -0.5f, 4.0f), panel(area, 0.0f, 4.0f)));
    EXPECT_TRUE(TestImages::samePixels(panel(area, 1.5f, 2.0f), panel(area, 1.0f, 2.0f)));

    // Opaque outline: the left edge of the reduced area, halfway down, is pure accent.
    const auto lit = panel(area, 1.0f, 2.0f).getPixelAt(3, 20);
    EXPECT_LE(TestImages::channelDistance(lit, Theme::accent), 1) << lit.toDisplayString(true);
    const auto unlit = panel(area, 0.0f, 2.0f).getPixelAt(3, 20);
    EXPECT_GT(TestImages::channelDistance(unlit, Theme::accent), 100);
}

TEST(SkeuoPanel, PanelDrawsNothingOutsideItsArea)
{
    // The area spans x 10..40 and y 8..28. The check allows one pixel beyond each side for
    // anti-aliasing, so it only flags x < 9, x > 40, y < 7 or y > 28.
    const auto image = panel({ 10, 8, 30, 20 }, 1.0f, 1.5f);
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            if (x < 9 || x > 40 || y < 7 || y > 28)
            {
                EXPECT_EQ(data.getPixelColour(x, y).getAlpha(), 0) << x << "," << y;
            }
        }
}

// A grid line is one pixel wide: its column (or row) stands out, and the pixels on either side
// of it look alike.
TEST(SkeuoPanel, WellGridLinesStayOnWholePixels)
{
    // The origins include fractions so that the grid's snapping to pixels is exercised. Only the
    // first origin starts on whole pixels.
    for (const auto origin : { juce::Point<float>(0.0f, 0.0f), juce::Point<float>(0.3f, 0.6f),
                               juce::Point<float>(10.5f, 3.25f), juce::Point<float>(1.75f, 7.9f) })
    {
        const juce::Rectangle<float> area(origin.x, origin.y, 72.6f, 61.3f);
        const auto image =
            paint(100, 80, [&](juce::Graphics& g) { SkeuoPanel::paintRecessedWell(g, area, 4.0f); });

        // Vertical lines are expected at quarters of the width and horizontal ones at sixths of
        // the height. They are sampled across a middle row and column. With origin (0.3, 0.6) and
        // width 72.6, the first column is int(0.3 + 18.15) = 18.
        const int midRow = static_cast<int>(area.getY() + area.getHeight() * 0.42f);
        for (int k = 1; k <= 3; ++k)
        {
            const int column = static_cast<int>(area.getX() + area.getWidth() * static_cast<float>(k) / 4.0f);
            const auto left = image.getPixelAt(column - 1, midRow), on = image.getPixelAt(column, midRow),
                       right = image.getPixelAt(column + 1, midRow);
            // The line must be brighter than its left neighbour, and both neighbours must match
            // within 2 levels. A line smeared over two columns would fail one of these checks.
            EXPECT_GT(on.getBrightness(), left.getBrightness() + 0.02f)
                << origin.toString() << " column " << k;
            EXPECT_LE(TestImages::channelDistance(left, right), 2) << origin.toString() << " column " << k;
        }

        const int midColumn = static_cast<int>(area.getX() + area.getWidth() * 0.62f);
        for (int k = 1; k <= 5; ++k)
        {
            const int row = static_cast<int>(area.getY() + area.getHeight() * static_cast<float>(k) / 6.0f);
            const auto above = image.getPixelAt(midColumn, row - 1), on = image.getPixelAt(midColumn, row),
                       below = image.getPixelAt(midColumn, row + 1);
            EXPECT_GT(on.getBrightness(), above.getBrightness() + 0.02f) << origin.toString() << " row " << k;
            EXPECT_LE(TestImages::channelDistance(above, below), 2) << origin.toString() << " row " << k;
        }
    }
}

TEST(SkeuoPanel, WellMiddleGridLinesAreBrighter)
{
    // With a height of 60 the horizontal lines fall on rows 10, 20, 30, 40 and 50, so row 40 is k
    // = 4.
    const juce::Rectangle<float> area(0, 0, 80, 60);
    const auto image =
        paint(80, 60, [&](juce::Graphics& g) { SkeuoPanel::paintRecessedWell(g, area, 4.0f); });
    // Rows 10 (k = 1) and 30 (k = 3, middle) at column 70, far from the corner's shadow.
    EXPECT_GT(image.getPixelAt(70, 30).getBrightness(), image.getPixelAt(70, 40).getBrightness() + 0.02f);
    // The middle line must also be brighter than the first line, but here with no margin.
    EXPECT_GT(image.getPixelAt(70, 30).getBrightness(), image.getPixelAt(70, 10).getBrightness());
}

TEST(SkeuoPanel, PaintersLeaveTheContextAsTheyFoundIt)
{
    // The clip and the transform are set before painting. getClipBounds is reported in the current
    // transform's coordinates, so a clip or transform left behind by any painter changes the value
    // compared at the end.
    juce::Image image(juce::Image::ARGB, 50, 50, true);
    juce::Graphics g(image);
    g.reduceClipRegion(5, 5, 30, 30);
    g.addTransform(juce::AffineTransform::translation(2.0f, 3.0f));
    const auto clipBefore = g.getClipBounds();

    SkeuoPanel::paintPanel(g, { 0, 0, 20, 20 }, 4, Theme::panel, 0.5f, 1.0f);
    SkeuoPanel::paintFillerPlate(g, { 0, 0, 20, 20 }, 5);
    SkeuoPanel::paintRecessedWell(g, { 0, 0, 20, 20 }, 4);
    SkeuoPanel::paintLiveWaveform(g, { 0, 0, 20, 20 }, 0.5f, 1.0f);

    EXPECT_EQ(g.getClipBounds(), clipBefore);
}
} // namespace
