#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the window's overlays share in their look: the window dimmed behind a rounded card with an
// accent outline, and single lines of text in the card's rows. Painting only; message thread.
namespace OverlayCard
{
// Dims everything `g` paints (the whole overlay) with the background colour at `dimAlpha`, then
// paints the card: the panel colour, corner radius 10, an accent outline 1.5 wide.
void paint(juce::Graphics& g, juce::Rectangle<int> card, juce::uint8 dimAlpha);

// One line in the framework's default sans-serif face, left-aligned and vertically centred in
// `row`, cut with an ellipsis when too long.
void drawRowText(juce::Graphics& g, const juce::String& text, juce::Rectangle<int> row, juce::Colour colour,
                 float height, int style);

// Outlines `button` (a child of the card that `g` paints) in the accent colour, inside its own
// bounds, to show that it has the keyboard focus: Space presses it.
void drawFocusRing(juce::Graphics& g, const juce::Component& card, const juce::Button& button);
} // namespace OverlayCard
