/*
 * Checks the colour constants in Theme and SeqTheme against fixed ARGB values, and checks that
 * Theme::modSourceColour clamps its index. Each table entry carries its own name, so a failing
 * check reports which colour broke.
 */
#include "ui/style/SeqTheme.h"
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

namespace
{
// One expected colour: `name` labels the failure, `argb` is the packed value the constant must
// equal.
struct NamedColour
{
    const char* name;
    juce::Colour colour;
    juce::uint32 argb;
};

TEST(Theme, PaletteHoldsTheEighteenOpaqueColours)
{
    const NamedColour palette[] = {
        { "background", Theme::background, 0xFF0D0D0D },
        { "panel", Theme::panel, 0xFF1A1A1A },
        { "panelLight", Theme::panelLight, 0xFF262626 },
        { "accent", Theme::accent, 0xFFFFD400 },
        { "accent2", Theme::accent2, 0xFFE6C200 },
        { "fillerPlate", Theme::fillerPlate, 0xFF8F4D14 },
        { "warn", Theme::warn, 0xFFFFAA00 },
        { "cool", Theme::cool, 0xFFFFF5CC },
        { "tie", Theme::tie, 0xFFCC9900 },
        { "text", Theme::text, 0xFFF5F0E0 },
        { "textDim", Theme::textDim, 0xFF8A8270 },
        { "meterGood", Theme::meterGood, 0xFFFFD400 },
        { "meterHot", Theme::meterHot, 0xFFFF3B30 },
        { "modLfo1", Theme::modLfo1, 0xFF5EC8F2 },
        { "modLfo2", Theme::modLfo2, 0xFF62FFB8 },
        { "modEnv1", Theme::modEnv1, 0xFFFFB84D },
        { "modEnv2", Theme::modEnv2, 0xFFFF6EC7 },
        { "playIndicator", Theme::playIndicator, 0xFF5CFF8A },
    };
    for (const auto& entry : palette)
    {
        EXPECT_EQ(entry.colour.getARGB(), entry.argb) << entry.name;
        // The expected values all start with 0xFF, so this also fails if a palette entry gains any
        // transparency.
        EXPECT_TRUE(entry.colour.isOpaque()) << entry.name;
    }
}

TEST(Theme, StepGridColoursAreThePaletteColours)
{
    // The grid reuses palette values rather than new ones, e.g. stepOn is panelLight's 0xFF262626
    // and accentClr is warn's 0xFFFFAA00.
    const NamedColour grid[] = {
        { "background", SeqTheme::background, 0xFF0D0D0D },
        { "stepOn", SeqTheme::stepOn, 0xFF262626 },
        { "highlight", SeqTheme::highlight, 0xFFFFD400 },
        { "accentClr", SeqTheme::accentClr, 0xFFFFAA00 },
        { "slideClr", SeqTheme::slideClr, 0xFFFFF5CC },
        { "tieClr", SeqTheme::tieClr, 0xFFCC9900 },
        { "text", SeqTheme::text, 0xFFF5F0E0 },
    };
    for (const auto& entry : grid)
        EXPECT_EQ(entry.colour.getARGB(), entry.argb) << entry.name;
}

TEST(Theme, ModulationSourceColourClampsTheIndex)
{
    // Indices below 0 give modLfo1 and indices above 3 give modEnv2, so -100 and 1000 land on the
    // ends like -1 and 4.
    const std::pair<int, juce::Colour> cases[] = {
        { -100, Theme::modLfo1 }, { -1, Theme::modLfo1 }, { 0, Theme::modLfo1 }, { 1, Theme::modLfo2 },
        { 2, Theme::modEnv1 },    { 3, Theme::modEnv2 },  { 4, Theme::modEnv2 }, { 1000, Theme::modEnv2 },
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(Theme::modSourceColour(source), expected) << "source " << source;
}
} // namespace
