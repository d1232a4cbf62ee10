#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

// The zoom at which the plug-in window opens, and the steps its zoom box offers. Message
// thread only (it asks the desktop where the mouse is).
namespace EditorZoom
{
constexpr int minimumPercent = 40;
constexpr int maximumPercent = 200;

// The percent for a window whose content is baseWidth x baseHeight, on the display under the
// mouse pointer. A saved percent (above 0) may fill that display's user area but for 40 pixels
// of height; a first opening leaves 260 x 110 pixels free and never exceeds defaultPercent.
// Both snap down to a multiple of 5 and stay within 40..200.
int initialPercent(int savedPercent, int defaultPercent, int baseWidth, int baseHeight);

// The same rule for a given user area (the part of a display available to windows), or none
// when there is no display. Pure: the desktop is not consulted.
int initialPercentForUserArea(int savedPercent, int defaultPercent, int baseWidth, int baseHeight,
                              std::optional<juce::Rectangle<int>> userArea);

// 50, 60, 70, 75, 80, 90, 100, 110, 125, 150, 175, 200.
const std::vector<int>& steps();
} // namespace EditorZoom
