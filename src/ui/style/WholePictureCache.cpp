/*
 * Each paint either paints the component straight into the graphics or copies its kept picture,
 * first repainting that picture whole when it is stale or no longer fits the device placement. Any
 * invalidation, partial or not, marks the whole picture stale.
 */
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
    const bool changedNow = changedSincePaint;
    // True only when a repaint request came before both this paint and the previous one; a single
    // paint with no request clears the flag, and the picture is used again.
    const bool keepsChanging = changedNow && changedBeforeLastPaint;
    changedBeforeLastPaint = changedNow;

    const auto placement = DevicePixelPlacement::of(g, owner.getLocalBounds());
    if (!placement || keepsChanging)
    {
        owner.paintEntireComponent(g, false);
        changedSincePaint = false;
        return;
    }

    if (!upToDate || !picture.fits(*placement))
    {
        picture.paint(*placement, owner.isOpaque(), [this](juce::Graphics& pictureGraphics) {
            owner.paintEntireComponent(pictureGraphics, true);
        });
        // Set after painting: a child may ask for a repaint while it paints, which the picture
        // just drawn already shows.
        upToDate = true;
    }
    changedSincePaint = false;

    picture.copyTo(g, *placement, owner.getAlpha());
}

bool WholePictureCache::invalidateAll()
{
    upToDate = false;
    changedSincePaint = true;
    return true;
}

bool WholePictureCache::invalidate(const juce::Rectangle<int>&)
{
    return invalidateAll();
}

void WholePictureCache::releaseResources()
{
    picture.release();
}
