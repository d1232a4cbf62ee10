#pragma once

// What GNOME's and KDE's settings daemons do on a screen, for the object's life: own the
// XSETTINGS selection of screen 0 and publish integer settings ("Xft/DPI" in 1024ths of a dpi,
// "Gdk/WindowScalingFactor") in the _XSETTINGS_SETTINGS property of the owning window, in the
// XSETTINGS wire format. Programs that start on the screen afterwards read them there.

#include "support/XlibAtRunTime.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class XSettingsDaemon
{
public:
    using Settings = std::vector<std::pair<std::string, std::int32_t>>;

    XSettingsDaemon(const std::string& display, const Settings& settings)
        : x(display)
    {
        if (!x.connected())
            return;
        const auto owner = x.newWindow();
        const auto settingsAtom = x.atom("_XSETTINGS_SETTINGS");
        x.setProperty(owner, settingsAtom, settingsAtom, wireFormat(settings));
        x.takeSelection(x.atom("_XSETTINGS_S0"), owner);
        running = true;
    }

    XSettingsDaemon(const XSettingsDaemon&) = delete;
    XSettingsDaemon& operator=(const XSettingsDaemon&) = delete;

    bool isRunning() const { return running; }

private:
    // Little-endian: byte order, 3 pad bytes, serial, count; then per setting its type (0 for an
    // integer), a pad byte, the name's length, the name padded to 4 bytes, its serial, its value.
    static std::string wireFormat(const Settings& settings)
    {
        std::string bytes;
        const auto card16 = [&bytes](std::uint32_t v) {
            bytes += static_cast<char>(v & 0xff);
            bytes += static_cast<char>((v >> 8) & 0xff);
        };
        const auto card32 = [&](std::uint32_t v) {
            card16(v & 0xffff);
            card16(v >> 16);
        };
        bytes += std::string { '\0', '\0', '\0', '\0' }; // LSBFirst, padding
        card32(0);
        card32(static_cast<std::uint32_t>(settings.size()));
        for (const auto& [name, value] : settings)
        {
            bytes += std::string { '\0', '\0' }; // integer, padding
            card16(static_cast<std::uint32_t>(name.size()));
            bytes += name;
            bytes.append((4 - name.size() % 4) % 4, '\0');
            card32(0);
            card32(static_cast<std::uint32_t>(value));
        }
        return bytes;
    }

    XlibAtRunTime x;
    bool running = false;
};
