#pragma once

#include "ui/style/DevicePixelPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A component's picture kept between frames, like Component::setBufferedToImage and drawn the
// same way, except that any change inside the component has the whole picture painted again. The
// framework's own buffer paints only the changed part into the old picture; at a zoom that is not
// a whole number that part's edges fall between pixels and blend with what was there. For
// components that change seldom and as a whole (a knob). The picture covers the device pixels the
// component lands on, with the same sub-pixel offset, and is copied back unresampled; where the
// transform allows no such copy (see DevicePixelPlacement) the component paints directly. A
// component that changed again before each of two paints in a row (a knob a host turns) paints
// directly too, and only its changed part, until it holds still for a paint: a picture painted
// whole for every frame and copied costs more than the painting. Painted directly or copied, it
// looks the same. Message thread only.
class WholePictureCache : public juce::CachedComponentImage
{
public:
    // Gives `owner` a WholePictureCache, which the component owns from then on.
    static void attachTo(juce::Component& owner);

    void paint(juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>& area) override;
    void releaseResources() override;

private:
    explicit WholePictureCache(juce::Component& owner);

    juce::Component& owner;
    DevicePixelPicture picture;
    bool upToDate = false;
    // Whether the component asked for a repaint since the last paint, and before that one.
    bool changedSincePaint = true;
    bool changedBeforeLastPaint = false;
};
