#pragma once

// The one way tests reach inside a filter panel, their own or the window's: its two sections, the
// tabs and their areas, which filter is shown, and the padlock.

#include "ui/controls/FilterPanel.h"

class FilterPanelFixture
{
public:
    explicit FilterPanelFixture(FilterPanel& panelToReach)
        : panel(panelToReach)
    {
    }

    // Section 0 is filter A, 1 is filter B.
    FilterPanel::FilterSection& section(int index) const
    {
        return index == 0 ? panel.sectionA : panel.sectionB;
    }
    int selectedFilter() const { return panel.selectedFilter; }
    juce::TextButton& tab(int index) const { return index == 0 ? panel.tabAButton : panel.tabBButton; }
    juce::Rectangle<int> tabArea(int index) const { return index == 0 ? panel.tabAArea : panel.tabBArea; }
    juce::ToggleButton& lockButton() const { return panel.lockButton; }

private:
    FilterPanel& panel;
};
