#include "ui/editor/DesktopScale.h"

#include <gtest/gtest.h>

#include <limits>

TEST(DesktopScale, RoundsADpiToTheNearestQuarterStepFromOneToFour)
{
    const struct
    {
        double dpi;
        float step;
    } cases[] {
        { 96.0, 1.0f },
        { 120.0, 1.25f },
        { 144.0, 1.5f },
        { 168.0, 1.75f },
        { 192.0, 2.0f },
        { 288.0, 3.0f },
        { 384.0, 4.0f },
        { 107.0, 1.0f },
        { 109.0, 1.25f },
        { 139.0, 1.5f },
        { 200.0, 2.0f },
        { 72.0, 1.0f },
        { 0.0, 1.0f },
        { -192.0, 1.0f },
        { 1.0e9, 4.0f },
        { std::numeric_limits<double>::quiet_NaN(), 1.0f },
        { std::numeric_limits<double>::infinity(), 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopScale::stepForDpi(c.dpi), c.step) << c.dpi << " dpi";
}

TEST(DesktopScale, TakesTheLargestScaleAnySettingAsksFor)
{
    using Settings = DesktopScale::Settings;
    const struct
    {
        const char* what;
        Settings settings;
        float scale;
    } cases[] {
        { "nothing set", {}, 1.0f },
        { "Xft.dpi 144 alone", { 144.0, {}, {} }, 1.5f },
        { "Xft.dpi 192 alone", { 192.0, {}, {} }, 2.0f },
        { "GNOME at 200 %", { {}, 192.0, 2 }, 2.0f },
        { "KDE at 150 %: the integer factor says 1", { 144.0, 144.0, 1 }, 1.5f },
        { "a window scaling factor alone", { {}, {}, 2 }, 2.0f },
        { "the XSETTINGS dpi unset (-1)", { {}, -1.0 / 1024.0, {} }, 1.0f },
        { "a resource above a settings daemon at 100 %", { 192.0, 96.0, 1 }, 2.0f },
        { "a nonsense factor", { {}, {}, -3 }, 1.0f },
        { "a huge factor", { {}, {}, 1000000 }, 4.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopScale::fromSettings(c.settings), c.scale) << c.what;
}

TEST(DesktopScale, FindsTheXftDpiLineInTheResourceDatabase)
{
    const struct
    {
        const char* resources;
        std::optional<double> dpi;
    } cases[] {
        { "Xft.dpi:\t192\n", 192.0 },
        { "*customization:\t-color\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144.0 },
        { "Xft.dpi: 120.5", 120.5 },
        { "  Xft.dpi  :  96  \r\n", 96.0 },
        { "", std::nullopt },
        { "Xft.antialias:\t1\n", std::nullopt },
        { "Xft.dpix:\t192\n", std::nullopt },
        { "XTerm*Xft.dpi:\t192\n", std::nullopt },
        { "Xft.dpi:\tlarge\n", std::nullopt },
        { "Xft.dpi:\t1.2.3\n", std::nullopt },
        { "Xft.dpi:\n", std::nullopt },
        { "Xft.dpi\t192\n", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopScale::xftDpiIn(c.resources), c.dpi) << c.resources;
}
