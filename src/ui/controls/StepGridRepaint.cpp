/*
 * Compares two shown states piece by piece and collects only the rectangles whose pixels differ,
 * taking the band and dot areas from the layout's playBand and playDot.
 */
#include "ui/controls/StepGridRepaint.h"

namespace StepGridRepaint
{
namespace
{
void addBand(juce::RectangleList<int>& areas, const StepGridLayout::Grid& grid, int position)
{
    // -1 means no band, so going from -1 to 5 adds only the new band, while going from 3 to 4 adds
    // both.
    if (position >= 0 && position < StepGridLayout::stepsPerPage)
        areas.add(StepGridLayout::playBand(grid.positions[static_cast<size_t>(position)]));
}

void addDot(juce::RectangleList<int>& areas, const StepGridLayout::Grid& grid, int page)
{
    // -1 means no dot. The dot's float rectangle is rounded outward, so its edge pixels repaint
    // too.
    if (page >= 0 && page < StepGridLayout::pageCount)
        areas.add(StepGridLayout::playDot(grid.transport.pageButtons[static_cast<size_t>(page)])
                      .getSmallestIntegerContainer());
}
} // namespace

juce::RectangleList<int> changedAreas(const StepGridLayout::Grid& grid, const Shown& before,
                                      const Shown& after)
{
    juce::RectangleList<int> areas;
    if (before.strip != after.strip)
        areas.add(grid.overviewStrip);
    if (before.highlightedStep != after.highlightedStep)
    {
        addBand(areas, grid, before.highlightedStep);
        addBand(areas, grid, after.highlightedStep);
    }
    if (before.playedPage != after.playedPage)
    {
        addDot(areas, grid, before.playedPage);
        addDot(areas, grid, after.playedPage);
    }
    return areas;
}
} // namespace StepGridRepaint
