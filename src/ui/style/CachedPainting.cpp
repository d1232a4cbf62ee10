#include "ui/style/CachedPainting.h"

#include <cmath>

void CachedPainting::draw(juce::Graphics& g, juce::Rectangle<int> area, bool opaque,
                          const std::function<void(juce::Graphics&)>& painter)
{
    if (area.isEmpty())
        return;

    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (!(scale > 0.0f))
        return;

    if (image.isNull() || area != imageArea || scale != imageScale)
    {
        const int width = static_cast<int>(std::ceil(static_cast<float>(area.getWidth()) * scale));
        const int height = static_cast<int>(std::ceil(static_cast<float>(area.getHeight()) * scale));
        image = juce::Image(opaque ? juce::Image::RGB : juce::Image::ARGB, std::max(width, 1),
                            std::max(height, 1), !opaque);
        juce::Graphics imageGraphics(image);
        imageGraphics.addTransform(juce::AffineTransform::translation(static_cast<float>(-area.getX()),
                                                                      static_cast<float>(-area.getY()))
                                       .scaled(scale));
        painter(imageGraphics);
        imageArea = area;
        imageScale = scale;
    }

    // Back to the picture's own pixels: at a whole-pixel position this is a plain copy.
    g.drawImageTransformed(image,
                           juce::AffineTransform::scale(1.0f / scale)
                               .translated(static_cast<float>(area.getX()), static_cast<float>(area.getY())));
}

void CachedPainting::invalidate()
{
    image = {};
}
