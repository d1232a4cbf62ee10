/*
 * Computes the grid's layout by carving rectangles off a bounded area. compute trims the margin,
 * then takes from the top the transport row, a gap, the overview strip and another gap, and splits
 * the rest into 16 equal pitches whose cells columnCells lays out. playBand, playDot and
 * pageSeparatorX derive the painted shapes from those results. The removeFrom calls and reduced
 * never hand out more than is left, so no size goes below zero.
 */
#include "ui/controls/StepGridLayout.h"

namespace StepGridLayout
{
namespace
{
constexpr int margin = 10;
constexpr int transportHeight = 24;
constexpr int columnInset = 3; // half the 6-pixel gap between columns

TransportRow layOutTransport(juce::Rectangle<int> row)
{
    TransportRow t;
    using Slot = juce::Rectangle<int> TransportRow::*;
    // Left to right after the page buttons; a piece without a slot is a gap.
    const std::pair<Slot, int> rest[] = {
        { nullptr, 6 },
        { &TransportRow::rateLabel, 32 },
        { &TransportRow::rateBox, 58 },
        { nullptr, 8 },
        { &TransportRow::swingLabel, 38 },
        { &TransportRow::swingSlider, 95 },
        { nullptr, 8 },
        { &TransportRow::lengthLabel, 38 },
        { &TransportRow::lengthSlider, 95 },
        { nullptr, 8 },
        { &TransportRow::bpmLabel, 90 },
        { &TransportRow::bpmSlider, 120 },
        { nullptr, 8 },
        { &TransportRow::lockButton, 46 },
        { nullptr, 6 },
        { &TransportRow::flatsButton, 40 },
    };

    // A full row needs 914 pixels: 218 for run, sync, the gap and the four page buttons, and 696
    // for the rest. A narrower row shrinks the piece where it runs out and leaves every piece
    // after it empty.
    t.runButton = row.removeFromLeft(50);
    t.syncButton = row.removeFromLeft(50);
    row.removeFromLeft(6);
    for (auto& page : t.pageButtons)
        page = row.removeFromLeft(28);
    for (const auto& [slot, width] : rest)
    {
        const auto piece = row.removeFromLeft(width);
        if (slot != nullptr)
            t.*slot = piece;
    }
    return t;
}
} // namespace

Grid compute(int width, int height)
{
    Grid grid;
    auto area = juce::Rectangle<int>(width, height).reduced(margin);

    grid.transport = layOutTransport(area.removeFromTop(transportHeight));
    area.removeFromTop(4);
    grid.overviewStrip = area.removeFromTop(14);
    area.removeFromTop(5);

    // Example: width 820 leaves 800 across, a pitch of 50 and columns 44 wide at x 13, 63, 113 and
    // so on, starting at y 57 (10 + 24 + 4 + 14 + 5). Any remainder of the division stays unused
    // at the right.
    const int pitch = area.getWidth() / stepsPerPage;
    // A pitch under 6 would give a negative width, so the column collapses to zero.
    const int columnWidth = pitch < 2 * columnInset ? 0 : pitch - 2 * columnInset;
    for (int k = 0; k < stepsPerPage; ++k)
        grid.positions[static_cast<size_t>(k)] = columnCells(
            { area.getX() + columnInset + k * pitch, area.getY(), columnWidth, area.getHeight() });
    return grid;
}

ColumnCells columnCells(juce::Rectangle<int> position)
{
    ColumnCells c;
    c.stepLabel = position.removeFromTop(12);

    auto leds = position.removeFromBottom(36);
    auto topRow = leds.removeFromTop(18);
    const int half = position.getWidth() / 2;
    c.gateButton = topRow.removeFromLeft(half);
    c.accentButton = topRow;
    c.slideButton = leds.removeFromLeft(half);
    c.tieButton = leds;

    c.octaveSlider = position.removeFromBottom(18);
    position.removeFromBottom(2);
    c.noteLabel = position.removeFromBottom(16);
    // The fader gets whatever height is left: a 300-high column gives 300 - 12 - 36 - 18 - 2 - 16
    // = 216.
    c.noteSlider = position;
    return c;
}

juce::Rectangle<int> playBand(const ColumnCells& column)
{
    // getUnion leaves out an empty rectangle.
    const auto cover =
        column.stepLabel.getUnion(column.noteSlider).getUnion(column.noteLabel).getUnion(column.octaveSlider);
    return { cover.getX() - 4, cover.getY(), cover.getWidth() + 8, cover.getHeight() };
}

juce::Rectangle<float> playDot(juce::Rectangle<int> pageButton)
{
    return { static_cast<float>(pageButton.getX() + pageButton.getWidth() / 2 - 3),
             static_cast<float>(pageButton.getBottom() - 6), 6.0f, 6.0f };
}

int pageSeparatorX(juce::Rectangle<int> overviewStrip, int k)
{
    // The strip holds 64 step cells and page k starts at cell 16k. A strip at x 10 that is 800
    // wide has cells of 12.5, which puts the line for k = 1 at x 210; the cast truncates.
    const float cell = static_cast<float>(overviewStrip.getWidth()) / 64.0f;
    return static_cast<int>(static_cast<float>(overviewStrip.getX()) + static_cast<float>(16 * k) * cell);
}
} // namespace StepGridLayout
