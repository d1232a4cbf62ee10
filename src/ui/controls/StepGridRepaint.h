#pragma once

#include "ui/controls/StepGridLayout.h"
#include "ui/controls/StepOverviewStrip.h"

// What a timer tick of the step grid has to repaint: only the parts whose picture changed, so
// that a running sequencer costs a strip, a band and a dot, not the whole grid.
namespace StepGridRepaint
{
// What the grid shows of the pattern and the play position.
struct Shown
{
    int highlightedStep = -1; // position 0..15 on the page shown of the step being played, or -1
    int playedPage = -1;      // page whose button carries the play dot, or -1
    StepOverviewStrip::State strip;
};

// The areas to repaint when the grid goes from showing `before` to showing `after`: the strip
// when it changed, the old and new play bands when the band moved, and the old and new dots when
// the page being played changed.
juce::RectangleList<int> changedAreas(const StepGridLayout::Grid& grid, const Shown& before,
                                      const Shown& after);
} // namespace StepGridRepaint
