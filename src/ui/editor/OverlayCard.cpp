/*
 * Paints the overlays' shared look from the theme's colours: a dimmed backdrop under a rounded
 * card, single lines of row text, and a focus ring around a child button.
 */
#include "ui/editor/OverlayCard.h"

#include "ui/style/Theme.h"

namespace OverlayCard
{
void paint(juce::Graphics& g, juce::Rectangle<int> card, juce::uint8 dimAlpha)
{
    g.fillAll(Theme::background.withAlpha(dimAlpha));

    const auto area = card.toFloat();
    g.setColour(Theme::panel);
    g.fillRoundedRectangle(area, 10.0f);

    // Inset by 1 so the 1.5-wide stroke, centred on its path, stays inside the filled card;
    // clamped at 0 for cards under 2 pixels across.
    const juce::Rectangle<float> outline(area.getX() + 1.0f, area.getY() + 1.0f,
                                         std::max(area.getWidth() - 2.0f, 0.0f),
                                         std::max(area.getHeight() - 2.0f, 0.0f));
    g.setColour(Theme::accent.withAlpha(static_cast<juce::uint8>(0x99)));
    g.drawRoundedRectangle(outline, 10.0f, 1.5f);
}

void drawRowText(juce::Graphics& g, const juce::String& text, juce::Rectangle<int> row, juce::Colour colour,
                 float height, int style)
{
    g.setColour(colour);
    g.setFont(juce::Font(height, style));
    g.drawText(text, row, juce::Justification::centredLeft, true);
}

void drawFocusRing(juce::Graphics& g, const juce::Component& card, const juce::Button& button)
{
    // The button's bounds are mapped into the card's coordinates, then shrunk by 1 so the 2-wide
    // ring stays within the button.
    const auto area = card.getLocalArea(&button, button.getLocalBounds()).toFloat().reduced(1.0f);
    g.setColour(Theme::accent);
    g.drawRoundedRectangle(area, 4.0f, 2.0f);
}
} // namespace OverlayCard
