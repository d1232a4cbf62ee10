/*
 * Chooses the zoom the plug-in window opens at, and lists the zoom box's steps. initialPercent
 * finds a display, turns its user area into device pixels and passes it to
 * initialPercentForUserArea. That function divides the area by the window's scale, subtracts the
 * margins and fits the base size in whole twentieths.
 */
#include "ui/editor/EditorZoom.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>

namespace
{
// Whole fifths of the base size that fit, in twentieths (20 means 100 %).
int fittingTwentieths(double freeWidth, double freeHeight, int baseWidth, int baseHeight)
{
    // E.g. 1920 x 1000 free for a base of 800 x 600: min(2.4, 1.667) times 20 is 33.3, floored to
    // 33, so 165 %.
    return static_cast<int>(std::floor(20.0 * std::min(freeWidth / baseWidth, freeHeight / baseHeight)));
}

// The framework keeps display areas in its logical pixels, its display scale times smaller than
// the device's (inside a plug-in that scale is the global one, normally 1).
std::optional<juce::Rectangle<int>> deviceUserAreaFor(const juce::Component& window)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // Uses the window's display, else the one under the mouse, else the primary; the result is
    // empty only when the framework reports no display at all.
    const auto* display = window.getPeer() != nullptr
                              ? displays.getDisplayForRect(window.getScreenBounds())
                              : displays.getDisplayForPoint(juce::Desktop::getMousePosition());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return std::nullopt;
    // E.g. a 1280 x 720 user area at display scale 1.5 gives 1920 x 1080 device pixels.
    return (display->userArea.toDouble() * display->scale).toNearestInt();
}
} // namespace

namespace EditorZoom
{
int initialPercentForUserArea(int savedPercent, int defaultPercent, int baseWidth, int baseHeight,
                              std::optional<juce::Rectangle<int>> userArea, float scale)
{
    // With nothing to fit into, a saved percent is only clamped to 40..200; otherwise the default
    // is returned.
    if (!userArea.has_value() || userArea->getWidth() <= 0 || userArea->getHeight() <= 0)
        return savedPercent > 0 ? juce::jlimit(minimumPercent, maximumPercent, savedPercent) : defaultPercent;

    // The user area in the window's pixels.
    const double pixelsPerWindowPixel = std::isfinite(scale) && scale > 0.0f ? scale : 1.0;
    const double width = userArea->getWidth() / pixelsPerWindowPixel;
    const double height = userArea->getHeight() / pixelsPerWindowPixel;
    constexpr int fewestTwentieths = 8; // 40 %

    if (savedPercent > 0)
    {
        const int n = fittingTwentieths(width, height - 40.0, baseWidth, baseHeight);
        // Below 40 % the window does not fit, yet it still opens at the minimum.
        if (n < fewestTwentieths)
            return minimumPercent;
        // E.g. with n at 33: a saved 150 stays 150, a saved 190 becomes 165, and a saved 30
        // becomes 40.
        return std::min({ std::max(savedPercent, minimumPercent), 5 * n, maximumPercent });
    }

    const int n = fittingTwentieths(width - 260.0, height - 110.0, baseWidth, baseHeight);
    const int fitted = n < fewestTwentieths ? minimumPercent : std::min(5 * n, maximumPercent);
    return std::min(fitted, defaultPercent);
}

int initialPercent(int savedPercent, int defaultPercent, int baseWidth, int baseHeight, float scale,
                   const juce::Component& window)
{
    return initialPercentForUserArea(savedPercent, defaultPercent, baseWidth, baseHeight,
                                     deviceUserAreaFor(window), scale);
}

const std::vector<int>& steps()
{
    static const std::vector<int> zoomSteps { 50, 60, 70, 75, 80, 90, 100, 110, 125, 150, 175, 200 };
    return zoomSteps;
}
} // namespace EditorZoom
