// The framework's X11 helpers (its connection, property reader and XSETTINGS tracker) are
// declared only with the X headers, which this file alone asks for, before anything else
// includes the GUI module.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/editor/x11/X11DesktopSettings.h"

#include <string_view>

namespace
{
using juce::XWindowSystem;
using juce::XWindowSystemUtilities::GetXProperty;

// Reads the resource database in pieces, one request to the server each, and stops at the
// `Xft.dpi` line: a database may run to megabytes, and nothing after the line counts.
std::optional<double> xftDpiResource(::Display* display)
{
    const juce::XWindowSystemUtilities::ScopedXLock xLock;
    const auto resourceManager =
        juce::XWindowSystemUtilities::Atoms::getIfExists(display, "RESOURCE_MANAGER");
    if (resourceManager == None)
        return std::nullopt;

    // Lengths in the 32-bit units the server counts in: 64 KiB a request, 4 MiB at most (more
    // than any resource database holds).
    constexpr long unitsPerRequest = 1L << 14;
    constexpr long longestRead = 1L << 20;
    const auto root = juce::X11Symbols::getInstance()->xDefaultRootWindow(display);
    DesktopScale::XftDpiSearch search;
    for (long offset = 0; offset < longestRead; offset += unitsPerRequest)
    {
        const GetXProperty piece(display, root, resourceManager, offset, unitsPerRequest, false, XA_STRING);
        if (!piece.success || piece.actualFormat != 8)
            return std::nullopt;
        const std::string_view bytes(reinterpret_cast<const char*>(piece.data), piece.numItems);
        if (!search.read(bytes) || piece.bytesLeft == 0)
            return search.dpi();
    }
    // A database longer than that: its last line is cut off, and the line was not before it.
    return std::nullopt;
}

std::optional<int> integerSetting(const juce::String& name)
{
    auto* settings = XWindowSystem::getInstance()->getXSettings();
    if (settings == nullptr)
        return std::nullopt;
    const auto setting = settings->getSetting(name);
    if (setting.type != juce::XWindowSystemUtilities::XSetting::Type::integer)
        return std::nullopt;
    return setting.integerValue;
}
} // namespace

DesktopScale::Settings readX11DesktopSettings()
{
    DesktopScale::Settings settings;
    auto* display = XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return settings;

    settings.resourceDpi = xftDpiResource(display);
    if (const auto dpi = integerSetting("Xft/DPI"))
        settings.xsettingsDpi = *dpi / 1024.0;
    settings.windowScalingFactor = integerSetting(XWindowSystem::getWindowScalingFactorSettingName());
    return settings;
}
