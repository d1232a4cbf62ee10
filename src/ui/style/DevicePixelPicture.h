#pragma once

#include "ui/style/DevicePixelPlacement.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <optional>

// A picture of one area painted on the device pixels it lands on (see DevicePixelPlacement), for
// the caches that keep one between frames. Message thread only.
class DevicePixelPicture
{
public:
    // True when the picture held was painted for a placement that paints the same as this one.
    bool fits(const DevicePixelPlacement& placement) const;

    // Paints the picture for `placement` with `painter`, which draws in the area's coordinates;
    // `opaque` says that it covers every pixel of the area.
    void paint(const DevicePixelPlacement& placement, bool opaque,
               const std::function<void(juce::Graphics&)>& painter);

    // Copies the picture into g where `placement` says, at that opacity. Only after paint() for
    // a placement that fits.
    void copyTo(juce::Graphics& g, const DevicePixelPlacement& placement, float opacity) const;

    void release();

private:
    juce::Image image;
    std::optional<DevicePixelPlacement> paintedFor;
};
