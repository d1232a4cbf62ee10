#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// Looks for the `Xft.dpi` line of the X resource database (the root window's RESOURCE_MANAGER
// property) in its bytes, given piece by piece as they are read. The property's type is STRING,
// which X defines as Latin-1, and `xrdb` stores a user's resource files byte for byte: any byte
// may stand on any other line, and only the ASCII of the one line counts. The first `Xft.dpi`
// line decides: its value when that is a number, none when it is not.
class XftDpiSearch
{
public:
    // Reads the next bytes. False once the first `Xft.dpi` line has been read whole: nothing that
    // follows it matters.
    bool read(std::string_view bytes);

    // The line's value, after the last bytes (the last line may lack its line end).
    std::optional<double> dpi() const;

private:
    void endLine();

    // The line read so far, up to the longest worth keeping.
    std::string line;
    bool lineCut = false;
    bool found = false;
    std::optional<double> value;
};

// The same over a whole database.
std::optional<double> xftDpiIn(std::string_view resources);
} // namespace DesktopScale
