// The framework's X11 helpers (its connection, property reader and XSETTINGS tracker) are
// declared only with the X headers, which this file alone asks for, before anything else
// includes the GUI module.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/editor/X11DesktopSettings.h"

#include "core/Utf8Text.h"

namespace
{
using juce::XWindowSystem;
using juce::XWindowSystemUtilities::GetXProperty;

std::optional<double> xftDpiResource(::Display* display)
{
    const juce::XWindowSystemUtilities::ScopedXLock xLock;
    const auto resourceManager =
        juce::XWindowSystemUtilities::Atoms::getIfExists(display, "RESOURCE_MANAGER");
    if (resourceManager == None)
        return std::nullopt;

    // Length in 32-bit units: far more than any resource database holds.
    constexpr long longestRead = 1L << 20;
    const GetXProperty property(display, juce::X11Symbols::getInstance()->xDefaultRootWindow(display),
                                resourceManager, 0, longestRead, false, XA_STRING);
    if (!property.success || property.actualFormat != 8)
        return std::nullopt;
    // Another client wrote these bytes: they become text only if they are well-formed.
    const auto text = Utf8Text::decode(reinterpret_cast<const char*>(property.data), property.numItems);
    return text ? DesktopScale::xftDpiIn(*text) : std::nullopt;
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
