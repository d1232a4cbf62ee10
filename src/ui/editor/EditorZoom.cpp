#include "ui/editor/EditorZoom.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>

namespace
{
// Whole fifths of the base size that fit, in twentieths (20 means 100 %).
int fittingTwentieths(double freeWidth, double freeHeight, int baseWidth, int baseHeight)
{
    return static_cast<int>(std::floor(20.0 * std::min(freeWidth / baseWidth, freeHeight / baseHeight)));
}

std::optional<juce::Rectangle<int>> userAreaUnderMouse()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto mouse = juce::Desktop::getMousePosition();
    const auto* display = displays.getDisplayForPoint(mouse);
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return std::nullopt;
    return display->userArea;
}
} // namespace

namespace EditorZoom
{
int initialPercentForUserArea(int savedPercent, int defaultPercent, int baseWidth, int baseHeight,
                              std::optional<juce::Rectangle<int>> userArea)
{
    if (!userArea.has_value() || userArea->getWidth() <= 0 || userArea->getHeight() <= 0)
        return savedPercent > 0 ? juce::jlimit(minimumPercent, maximumPercent, savedPercent) : defaultPercent;

    const double width = userArea->getWidth();
    const double height = userArea->getHeight();
    constexpr int fewestTwentieths = 8; // 40 %

    if (savedPercent > 0)
    {
        const int n = fittingTwentieths(width, height - 40.0, baseWidth, baseHeight);
        if (n < fewestTwentieths)
            return minimumPercent;
        return std::min({ std::max(savedPercent, minimumPercent), 5 * n, maximumPercent });
    }

    const int n = fittingTwentieths(width - 260.0, height - 110.0, baseWidth, baseHeight);
    const int fitted = n < fewestTwentieths ? minimumPercent : std::min(5 * n, maximumPercent);
    return std::min(fitted, defaultPercent);
}

int initialPercent(int savedPercent, int defaultPercent, int baseWidth, int baseHeight)
{
    return initialPercentForUserArea(savedPercent, defaultPercent, baseWidth, baseHeight,
                                     userAreaUnderMouse());
}

const std::vector<int>& steps()
{
    static const std::vector<int> zoomSteps { 50, 60, 70, 75, 80, 90, 100, 110, 125, 150, 175, 200 };
    return zoomSteps;
}
} // namespace EditorZoom
