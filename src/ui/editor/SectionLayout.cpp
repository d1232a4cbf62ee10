#include "ui/editor/SectionLayout.h"

namespace
{
constexpr int rowHeight = 84;
constexpr int toggleHeight = 20;
constexpr int captionHeight = 14;
constexpr int boxHeight = 22;

// The panel at its bounds with its lock at the right of the title strip; returns the area below
// the strip for the two rows, in panel coordinates.
juce::Rectangle<int> placePanel(OscPanel& panel, juce::Rectangle<int> bounds, juce::ToggleButton& lock)
{
    panel.setBounds(bounds);
    auto inner = panel.getLocalBounds().reduced(7);
    lock.setBounds(inner.removeFromTop(15).removeFromRight(26));
    inner.removeFromTop(3);
    return inner;
}

// Row A: the On toggle at the top of its column, each box under its caption in its own column,
// then the row's knobs in what is left.
void layOutRowA(const OscSectionMembers& section, juce::Rectangle<int> row)
{
    const auto& table = section.table;
    section.on.button.setBounds(row.removeFromLeft(table.layout.onColumnWidth).removeFromTop(toggleHeight));
    for (size_t i = 0; i < section.boxes.size(); ++i)
    {
        auto column = row.removeFromLeft(table.boxes[i].columnWidth);
        section.boxes[i].caption.setBounds(column.removeFromTop(captionHeight));
        section.boxes[i].box.setBounds(column.removeFromTop(boxHeight));
        row.removeFromLeft(table.boxes[i].gapAfter);
    }

    const KnobSlots rowAKnobs(section.knobs.begin(), section.knobs.begin() + table.layout.rowAKnobCount);
    layOutKnobRow(row, rowAKnobs, table.layout.rowAShares);
}

// Row B: a knob at the left, another at the right if the layout has one, the delay's Sync toggle
// and rate box between them, and the filler plate below the rate box (or in all that is left).
void layOutRowB(const OscSectionMembers& section, juce::Rectangle<int> row)
{
    const auto& layout = section.table.layout;
    const auto first = static_cast<size_t>(layout.rowAKnobCount);
    (*section.knobs[first])->setBounds(row.removeFromLeft(layout.rowBLeftKnobWidth));
    if (layout.rowBRightKnobWidth > 0)
        (*section.knobs[first + 1])->setBounds(row.removeFromRight(layout.rowBRightKnobWidth));

    if (section.delay)
    {
        row.removeFromLeft(6);
        section.delay->sync.button.setBounds(row.removeFromLeft(54).removeFromTop(toggleHeight));
        row.removeFromLeft(6);
        section.delay->rate.box.setBounds(row.removeFromTop(boxHeight).removeFromLeft(74));
    }

    section.panel->fillerPlateArea = row.withTrimmedLeft(10).withTrimmedTop(8).withTrimmedBottom(8);
}
} // namespace

void layOutOscSection(const OscSectionMembers& section, juce::Rectangle<int> bounds)
{
    auto inner = placePanel(*section.panel, bounds, section.lock);
    layOutRowA(section, inner.removeFromTop(rowHeight));
    inner.removeFromTop(4);
    layOutRowB(section, inner.removeFromTop(rowHeight));
    section.panel->repaint();
}

void layOutKnobRow(juce::Rectangle<int> row, const KnobSlots& knobs, KnobShares shares)
{
    if (knobs.empty())
        return;
    const int share = row.getWidth() / static_cast<int>(knobs.size());
    for (auto* knob : knobs)
    {
        const bool takesRest = knob == knobs.back() && shares == KnobShares::lastTakesRest;
        (*knob)->setBounds(takesRest ? row : row.removeFromLeft(share));
    }
}
