#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The scale a Linux desktop asks windows to be drawn at, from the settings desktops leave on the
// X server: the `Xft.dpi` resource (what a window manager's or the user's X resources set), and
// the XSETTINGS `Xft/DPI` and `Gdk/WindowScalingFactor` that GNOME's and KDE's settings daemons
// publish. A plug-in has to apply it itself: the framework keeps its desktop scale at 1 inside a
// plug-in. Pure: the X server is read elsewhere (X11DesktopSettings.h).
namespace DesktopScale
{
// What the desktop says, each absent when it is not set.
struct Settings
{
    std::optional<double> resourceDpi;      // Xft.dpi
    std::optional<double> xsettingsDpi;     // Xft/DPI, already divided by 1024
    std::optional<int> windowScalingFactor; // Gdk/WindowScalingFactor
};

// A dpi as the step a user picks in a desktop's settings: 96 dpi a step of 1, and every
// quarter above (120 dpi 1.25, 144 dpi 1.5, 192 dpi 2), the nearest one, up to 4. Smaller,
// unreadable or absent dpis give 1: the window is never drawn smaller than its own pixels.
float stepForDpi(double dpi);

// The largest scale any of the settings asks for, as a step; 1 when none is set.
float fromSettings(const Settings& settings);

// The value of the `Xft.dpi` line in the text of the X resource database (as the root window's
// RESOURCE_MANAGER property holds it), when there is one and it is a number.
std::optional<double> xftDpiIn(const juce::String& resources);
} // namespace DesktopScale
