#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where the step grid puts its children and what it paints, worked out from its size alone, so
// that the arithmetic can be checked without a window. All rectangles are in the grid's own
// coordinates. A side that is too short gives its pieces what remains, never a negative size.
namespace StepGridLayout
{
inline constexpr int stepsPerPage = 16;
inline constexpr int pageCount = 4;

// The transport row above the columns, left to right.
struct TransportRow
{
    juce::Rectangle<int> runButton, syncButton;
    std::array<juce::Rectangle<int>, pageCount> pageButtons;
    juce::Rectangle<int> rateLabel, rateBox, swingLabel, swingSlider, lengthLabel, lengthSlider, bpmLabel,
        bpmSlider, lockButton, flatsButton;
};

// The widgets of one step column, top to bottom.
struct ColumnCells
{
    juce::Rectangle<int> stepLabel, noteSlider, noteLabel, octaveSlider, gateButton, accentButton,
        slideButton, tieButton;
};

struct Grid
{
    TransportRow transport;
    juce::Rectangle<int> overviewStrip;
    // The 16 column positions one page shows; every page uses the same ones.
    std::array<ColumnCells, stepsPerPage> positions;
};

Grid compute(int width, int height);

// The cells of one column placed in `position`.
ColumnCells columnCells(juce::Rectangle<int> position);

// The play band behind a column: from the top of the step number to the bottom of the octave
// slider, 4 pixels wider than the column on each side. Empty cells take no part.
juce::Rectangle<int> playBand(const ColumnCells& column);

// The 6-pixel dot that marks the page being played, on the bottom edge of its page button.
juce::Rectangle<float> playDot(juce::Rectangle<int> pageButton);

// The x of the line between page k - 1 and page k (k = 1..3) in the overview strip.
int pageSeparatorX(juce::Rectangle<int> overviewStrip, int k);
} // namespace StepGridLayout
