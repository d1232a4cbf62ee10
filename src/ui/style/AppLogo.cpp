#include "ui/style/AppLogo.h"

#include "ui/style/Theme.h"

#include <BinaryData.h>

namespace
{
// The decoded logos, made on first use and kept until the GUI support shuts down.
class LogoImages : private juce::DeletedAtShutdown
{
public:
    LogoImages()
        : decodedProduct(
            juce::ImageCache::getFromMemory(BinaryData::zelkor_logo_png, BinaryData::zelkor_logo_pngSize))
    {
        if (decodedProduct.isValid())
        {
            // The cache shares its image, so the tint goes into a private copy.
            tintedProduct = decodedProduct.createCopy();
            tintedProduct.duplicateIfShared();
            tint(tintedProduct, Theme::accent);
        }
        makerLogo = juce::ImageCache::getFromMemory(BinaryData::tollivane_logo_png,
                                                    BinaryData::tollivane_logo_pngSize);
    }

    ~LogoImages() override
    {
        clearSingletonInstance();
        makerLogo = {};
        tintedProduct = {};
        decodedProduct = {};
    }

    juce::Image decodedProduct;
    juce::Image tintedProduct;
    juce::Image makerLogo;

    JUCE_DECLARE_SINGLETON(LogoImages, false)

private:
    // The shape lives in the alpha channel; the colour is replaced.
    static void tint(juce::Image& image, juce::Colour colour)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto alpha = image.getPixelAt(x, y).getAlpha(); alpha != 0)
                    image.setPixelAt(x, y, colour.withAlpha(static_cast<float>(alpha) / 255.0f));
    }
};

JUCE_IMPLEMENT_SINGLETON(LogoImages)
} // namespace

namespace AppLogo
{
juce::Image product()
{
    return LogoImages::getInstance()->tintedProduct;
}

juce::Image maker()
{
    return LogoImages::getInstance()->makerLogo;
}
} // namespace AppLogo
