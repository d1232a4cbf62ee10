/*
 * Stateless painters for moulded surfaces: a bevelled panel, a shadowed filler plate, a recessed
 * gridded well, and a sine sketch with its segment count. Each returns at once when its area is
 * too small, then lays down fills, gradients and lines in a fixed back-to-front order on the
 * caller's context. Any clip they narrow is restored through a saved state before they return.
 */
#include "ui/style/SkeuoPanel.h"

#include "ui/style/Theme.h"

#include <cmath>

namespace SkeuoPanel
{
void paintPanel(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, juce::Colour fill,
                float accentAlpha, float outlineThickness)
{
    // Returning here means an empty or inverted area leaves the context untouched.
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    juce::Path shape;
    shape.addRoundedRectangle(area, cornerSize);

    {
        // The saved state ends with this block, so the edge lines and accent outline below are
        // drawn without the rounded clip.
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(shape);

        g.setColour(fill);
        g.fillRect(area);

        g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(static_cast<juce::uint8>(0x0D)),
                                               x, y, juce::Colours::transparentWhite, x, y + h / 2.0f,
                                               false));
        g.fillRect(area);

        // Radial, with its centre transparent and dark at the corner, so its radius is the
        // centre-to-corner distance. The stop at 0.6 keeps the inner 60% clear and darkens only
        // toward the rim.
        juce::ColourGradient vignette(juce::Colours::transparentBlack, area.getCentreX(), area.getCentreY(),
                                      juce::Colours::black.withAlpha(static_cast<juce::uint8>(0x8C)), x, y,
                                      true);
        vignette.addColour(0.6, juce::Colours::transparentBlack);
        g.setGradientFill(vignette);
        g.fillRect(area);
    }

    g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(0x29)));
    // Both lines are inset by cornerSize at each end, so they stop where the corners begin to
    // curve.
    g.drawLine(x + cornerSize, y + 1.0f, x + w - cornerSize, y + 1.0f, 1.2f);
    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(0x66)));
    g.drawLine(x + cornerSize, y + h - 1.0f, x + w - cornerSize, y + h - 1.0f, 1.2f);

    // accentAlpha is clamped to 0..1, so out-of-range values give no outline or a full one.
    g.setColour(Theme::accent.withAlpha(juce::jlimit(0.0f, 1.0f, accentAlpha)));
    g.drawRoundedRectangle(area.reduced(1.0f), cornerSize, outlineThickness);
}

void paintFillerPlate(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(0x59)));
    // A dark copy shifted 1.5 px down shows as a drop shadow under the bottom edge.
    g.fillRoundedRectangle(area.translated(0.0f, 1.5f), cornerSize);

    // Diagonal from a lighter top-left to a darker bottom-right, both at the same alpha, so the
    // plate stays equally translucent throughout.
    g.setGradientFill(juce::ColourGradient(
        Theme::fillerPlate.brighter(0.1f).withAlpha(static_cast<juce::uint8>(0xC7)), area.getX(), area.getY(),
        Theme::fillerPlate.darker(0.55f).withAlpha(static_cast<juce::uint8>(0xC7)), area.getRight(),
        area.getBottom(), false));
    g.fillRoundedRectangle(area, cornerSize);

    g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(0x24)));
    g.drawRoundedRectangle(area.reduced(0.5f), cornerSize, 1.0f);
}

void paintRecessedWell(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    juce::Path shape;
    shape.addRoundedRectangle(area, cornerSize);
    g.setColour(Theme::background);
    g.fillPath(shape);

    // This state is held to the end of the function, so the clip set here is undone on return.
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(shape);

    // Radial, centred on the top-left corner and fading out at the area's centre, it gives an
    // inner shadow falling from the top-left.
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(static_cast<juce::uint8>(0x99)), x,
                                           y, juce::Colours::transparentBlack, area.getCentreX(),
                                           area.getCentreY(), true));
    g.fillRect(area);

    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(0x80)));
    g.drawRoundedRectangle(area.reduced(0.5f), cornerSize, 1.4f);

    // Whole-pixel lines stay crisp wherever the well sits.
    const auto faint = Theme::text.withAlpha(static_cast<juce::uint8>(0x12));
    const auto middle = Theme::text.withAlpha(static_cast<juce::uint8>(0x29));
    // Five lines at k/6 of the height split the well into six rows, with k = 3 at mid-height drawn
    // stronger. For y = 10 and h = 60 the lines fall at 20, 30, 40, 50 and 60.
    for (int k = 1; k <= 5; ++k)
    {
        g.setColour(k == 3 ? middle : faint);
        g.drawHorizontalLine(static_cast<int>(y + h * static_cast<float>(k) / 6.0f), x, x + w);
    }
    // Three lines at k/4 of the width give four columns, with k = 2 at the centre drawn stronger.
    for (int k = 1; k <= 3; ++k)
    {
        g.setColour(k == 2 ? middle : faint);
        g.drawVerticalLine(static_cast<int>(x + w * static_cast<float>(k) / 4.0f), y, y + h);
    }
}

int liveWaveformSegments(float width)
{
    // One segment per 3 px, with at least 16. A width of 120 gives 40 and a width of 30 gives 16.
    return juce::jmax(16, static_cast<int>(width) / 3);
}

void paintLiveWaveform(juce::Graphics& g, juce::Rectangle<float> area, float level, float phase)
{
    if (area.getWidth() < 4.0f || area.getHeight() < 4.0f)
        return;

    // Level is clamped to 0..1 before it sets both height and brightness.
    const float l = level < 0.0f ? 0.0f : juce::jmin(level, 1.0f);
    // Peaks reach 0.42 of the height each side of the midline, so at full level the wave spans 84%
    // of the area.
    const float amplitude = 0.42f * area.getHeight() * l;
    const float midline = area.getY() + area.getHeight() / 2.0f;
    const int n = liveWaveformSegments(area.getWidth());

    juce::Path wave;
    for (int i = 0; i <= n; ++i)
    {
        // t runs 0..1 over n + 1 points, so 2.5 cycles span the width. phase slides the wave
        // sideways between frames.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const juce::Point<float> point(
            area.getX() + t * area.getWidth(),
            midline - amplitude * std::sin(juce::MathConstants<float>::twoPi * 2.5f * t + phase));
        if (i == 0)
            wave.startNewSubPath(point);
        else
            wave.lineTo(point);
    }

    // Alpha runs from 0.25 when silent to 0.75 at full level.
    g.setColour(Theme::accent.withAlpha(0.25f + 0.5f * l));
    g.strokePath(wave,
                 juce::PathStrokeType(2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace SkeuoPanel
