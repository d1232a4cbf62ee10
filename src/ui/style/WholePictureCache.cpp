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
    if (!upToDate)
        picture.invalidate();
    g.setColour(juce::Colours::black.withAlpha(owner.getAlpha()));
    picture.draw(g, owner.getLocalBounds(), owner.isOpaque(), [this](juce::Graphics& pictureGraphics) {
        owner.paintEntireComponent(pictureGraphics, true);
    });
    // Set after painting: a child may ask for a repaint while it paints, which the picture just
    // drawn already shows.
    upToDate = true;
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
    picture.invalidate();
}
