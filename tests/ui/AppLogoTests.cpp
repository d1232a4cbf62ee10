/*
 * Checks the header's two logos: each has a fixed size and is built once, the product logo is the
 * embedded art recoloured to the theme accent with each pixel's alpha kept, and building it leaves
 * both the image cache's decode of that art and the maker logo unchanged. Reference art always
 * comes from a fresh PNG decode, never from the cache, so the tint cannot have reached it.
 */
#include "TestImages.h"

#include "ui/style/AppLogo.h"
#include "ui/style/Theme.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <array>

namespace
{
// Decodes straight from the embedded bytes, not through juce::ImageCache, so each call yields a
// new image that nothing has tinted.
juce::Image freshDecode(const char* data, int size)
{
    juce::MemoryInputStream in(data, static_cast<size_t>(size), false);
    juce::PNGImageFormat png;
    return png.decodeImage(in);
}

TEST(AppLogo, LogosHaveTheSizesTheHeaderIsLaidOutFor)
{
    EXPECT_EQ(AppLogo::product().getBounds(), juce::Rectangle<int>(1774, 887));
    EXPECT_EQ(AppLogo::maker().getBounds(), juce::Rectangle<int>(600, 400));
}

TEST(AppLogo, LogosAreMadeOnceAndShared)
{
    // juce::Image equality compares the shared pixel data, so equal results mean the same image is
    // handed out each time.
    EXPECT_EQ(AppLogo::product(), AppLogo::product());
    EXPECT_EQ(AppLogo::maker(), AppLogo::maker());
}

TEST(AppLogo, ProductLogoIsTheAccentAtEachPixelsOwnAlpha)
{
    const auto original = freshDecode(BinaryData::zelkor_logo_png, BinaryData::zelkor_logo_pngSize);
    const auto tinted = AppLogo::product();
    ASSERT_EQ(original.getBounds(), tinted.getBounds());

    const juce::Image::BitmapData before(original, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData after(tinted, juce::Image::BitmapData::readOnly);
    // The expected colour for each alpha is worked out once; index 0 keeps the default, fully
    // transparent colour, which is what a clear pixel must stay.
    std::array<juce::Colour, 256> expectedAt;
    for (int alpha = 1; alpha < 256; ++alpha)
        expectedAt[static_cast<size_t>(alpha)] =
            TestImages::storedAs(Theme::accent.withAlpha(static_cast<juce::uint8>(alpha)));

    int transparent = 0, partial = 0, opaqueNotAccent = 0, wrong = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
        {
            const auto was = before.getPixelColour(x, y);
            const auto now = after.getPixelColour(x, y);
            const auto alpha = was.getAlpha();
            transparent += alpha == 0 ? 1 : 0;
            partial += alpha > 0 && alpha < 255 ? 1 : 0;
            opaqueNotAccent += alpha == 255 && was != Theme::accent ? 1 : 0;
            const auto expected = expectedAt[alpha];
            // Every mismatch is counted but only the first five are reported, so a wholly wrong
            // image does not flood the log.
            if (now.getARGB() != expected.getARGB() && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " was " << was.toDisplayString(true) << " is "
                              << now.toDisplayString(true);
        }
    EXPECT_EQ(wrong, 0);
    // The art must exercise the rule: clear, soft-edged and opaque pixels of other colours.
    EXPECT_GT(transparent, 0);
    EXPECT_GT(partial, 0);
    EXPECT_GT(opaqueNotAccent, 0);
}

TEST(AppLogo, CachedDecodeAndMakerLogoStayUntouched)
{
    (void)AppLogo::product();
    const auto cached =
        juce::ImageCache::getFromMemory(BinaryData::zelkor_logo_png, BinaryData::zelkor_logo_pngSize);
    // The product logo differs from the cached decode, yet that decode still matches a fresh one
    // pixel for pixel, so the tint was applied to a copy.
    EXPECT_NE(cached, AppLogo::product());
    EXPECT_TRUE(TestImages::samePixels(
        cached, freshDecode(BinaryData::zelkor_logo_png, BinaryData::zelkor_logo_pngSize)));
    EXPECT_TRUE(TestImages::samePixels(
        AppLogo::maker(), freshDecode(BinaryData::tollivane_logo_png, BinaryData::tollivane_logo_pngSize)));
}
} // namespace
