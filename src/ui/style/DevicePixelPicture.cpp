#include "ui/style/DevicePixelPicture.h"

bool DevicePixelPicture::fits(const DevicePixelPlacement& placement) const
{
    return image.isValid() && paintedFor && paintedFor->paintsTheSamePictureAs(placement);
}

void DevicePixelPicture::paint(const DevicePixelPlacement& placement, bool opaque,
                               const std::function<void(juce::Graphics&)>& painter)
{
    const auto format = placement.pictureFormat(opaque);
    const auto size = placement.pixels.withZeroOrigin();
    // A picture of the same size and kind is cleared and painted over rather than made anew: a
    // knob turned by a host is painted again many times a second.
    if (image.isValid() && image.getBounds() == size && image.getFormat() == format)
        image.clear(size);
    else
        image = juce::Image(format, size.getWidth(), size.getHeight(), true);
    paintedFor = placement;

    juce::Graphics pictureGraphics(image);
    pictureGraphics.addTransform(placement.areaToPicture);
    painter(pictureGraphics);
}

void DevicePixelPicture::copyTo(juce::Graphics& g, const DevicePixelPlacement& placement, float opacity) const
{
    placement.copy(g, image, opacity);
}

void DevicePixelPicture::release()
{
    image = {};
    paintedFor.reset();
}
