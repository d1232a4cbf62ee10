/*
 * Checks that the app's fonts come from one embedded face: ui gives the plain face at any height,
 * heading gives a bold variant reporting the same family, and each is parsed once so fonts of
 * different heights share one typeface object. The bold is synthetic, and the last test measures
 * that it widens every glyph's advance and outline by a fixed amount without moving the baseline.
 */
#include "ui/style/AppFonts.h"
#include "ui/style/SyntheticBoldTypeface.h"

#include <gtest/gtest.h>

namespace
{
TEST(AppFonts, UiIsThePlainEmbeddedCondensedFace)
{
    for (const float height : { 9.0f, 14.0f, 22.5f })
    {
        const auto font = AppFonts::ui(height);
        EXPECT_FLOAT_EQ(font.getHeight(), height);
        EXPECT_FALSE(font.isBold());
        EXPECT_FALSE(font.isItalic());
        EXPECT_EQ(font.getTypefacePtr()->getName(), "Roboto Condensed");
    }
}

TEST(AppFonts, TheFaceIsParsedOnceAndShared)
{
    // Comparing typeface pointers rather than names shows the same object comes back whatever the
    // height.
    EXPECT_EQ(AppFonts::ui(10.0f).getTypefacePtr(), AppFonts::ui(30.0f).getTypefacePtr());
    EXPECT_EQ(AppFonts::heading(12.0f).getTypefacePtr(), AppFonts::heading(20.0f).getTypefacePtr());
}

TEST(AppFonts, HeadingIsBoldInTheEmbeddedFace)
{
    const auto heading = AppFonts::heading(12.0f);
    EXPECT_FLOAT_EQ(heading.getHeight(), 12.0f);
    EXPECT_TRUE(heading.isBold());
    // Bold must not send the font to a system face of another family.
    EXPECT_EQ(heading.getTypefacePtr()->getName(), "Roboto Condensed");
    // The bold face is a typeface object of its own, even though it reports the embedded family
    // name.
    EXPECT_NE(heading.getTypefacePtr(), AppFonts::ui(12.0f).getTypefacePtr());
}

TEST(AppFonts, BoldGlyphsAreHeavierAndWiderByAFixedAmount)
{
    const float height = 12.0f;
    const auto regular = AppFonts::ui(height);
    const auto bold = AppFonts::heading(height);
    // emboldenX is per unit of font height: at height 12 each glyph's advance grows by 12 ×
    // emboldenX, so "MASTER" should be 6 × that wider.
    const float extra = SyntheticBoldTypeface::emboldenX * height;

    // Each glyph advances the same fixed amount further; pair kerning is that of the regular face.
    for (const juce::String text : { "M", "MASTER", "OSC 1", "AVATAR", "Ty" })
        EXPECT_NEAR(bold.getStringWidthFloat(text) - regular.getStringWidthFloat(text),
                    extra * static_cast<float>(text.length()), 1.0e-3f)
            << text;

    juce::Path regularGlyph, boldGlyph;
    // Outlines are in the typeface's unit-height space, so the width grows by emboldenX itself,
    // not scaled by the height.
    regular.getTypefacePtr()->getOutlineForGlyph('H', regularGlyph);
    bold.getTypefacePtr()->getOutlineForGlyph('H', boldGlyph);
    const auto rb = regularGlyph.getBounds();
    const auto bb = boldGlyph.getBounds();
    EXPECT_NEAR(bb.getWidth() - rb.getWidth(), SyntheticBoldTypeface::emboldenX, 1.0e-4f);
    EXPECT_NEAR(bb.getBottom(), rb.getBottom(), 1.0e-4f); // sits on the same baseline
}
} // namespace
