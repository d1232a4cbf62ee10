#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

// The zoom at which the plug-in window opens, and the steps its zoom box offers. Message
// thread only (it asks the desktop where the window or the mouse is).
namespace EditorZoom
{
constexpr int minimumPercent = 40;
constexpr int maximumPercent = 200;

// The percent for a window whose content is baseWidth x baseHeight, shown at `scale` device
// pixels per pixel of the window, on the display that shows `window` (or, while it is on no
// screen, the one under the mouse pointer). The window measures base x percent x scale device
// pixels. A saved percent (above 0) may fill that display's user area but for 40 pixels of
// height; a first opening leaves 260 x 110 pixels free and never exceeds defaultPercent. The
// margins are window pixels, as large on the screen as the window's own. Both snap down to a
// multiple of 5 and stay within 40..200.
int initialPercent(int savedPercent, int defaultPercent, int baseWidth, int baseHeight, float scale,
                   const juce::Component& window);

// The same rule for a given user area in device pixels (the part of a display available to
// windows), or none when there is no display. A scale that is not a positive number counts as
// 1. Pure: the desktop is not consulted.
int initialPercentForUserArea(int savedPercent, int defaultPercent, int baseWidth, int baseHeight,
                              std::optional<juce::Rectangle<int>> userArea, float scale);

// 50, 60, 70, 75, 80, 90, 100, 110, 125, 150, 175, 200.
const std::vector<int>& steps();
} // namespace EditorZoom
