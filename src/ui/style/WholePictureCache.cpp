#include "ui/style/WholePictureCache.h"

void WholePictureCache::attachTo(juce::Component& owner)
{
    owner.setCachedComponentImage(new WholePictureCache(owner));
}

WholePictureCache::WholePictureCache(juce::Component& c)
    : owner(c)
{
}

void WholePictureCache::paint(juce::Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto bounds = owner.getLocalBounds();
    const auto pictureBounds = bounds * scale;

    if (picture.isNull() || picture.getBounds() != pictureBounds)
    {
        picture = juce::Image(owner.isOpaque() ? juce::Image::RGB : juce::Image::ARGB,
                              juce::jmax(1, pictureBounds.getWidth()),
                              juce::jmax(1, pictureBounds.getHeight()), !owner.isOpaque());
        upToDate = false;
    }

    if (!upToDate)
    {
        picture.clear(picture.getBounds());
        juce::Graphics pictureGraphics(picture);
        pictureGraphics.addTransform(juce::AffineTransform::scale(scale));
        owner.paintEntireComponent(pictureGraphics, true);
        // Set after painting: a child may ask for a repaint while it paints, which the picture
        // just drawn already shows.
        upToDate = true;
    }

    g.setColour(juce::Colours::black.withAlpha(owner.getAlpha()));
    g.drawImageTransformed(
        picture,
        juce::AffineTransform::scale(
            static_cast<float>(bounds.getWidth()) / static_cast<float>(pictureBounds.getWidth()),
            static_cast<float>(bounds.getHeight()) / static_cast<float>(pictureBounds.getHeight())),
        false);
}

bool WholePictureCache::invalidateAll()
{
    upToDate = false;
    return true;
}

bool WholePictureCache::invalidate(const juce::Rectangle<int>&)
{
    upToDate = false;
    return true;
}

void WholePictureCache::releaseResources()
{
    picture = {};
}
