#include "ui/style/DevicePixelPlacement.h"

#include <cmath>

namespace
{
// The software renderer keeps its transform in a protected member; naming it through a derived
// class gives a member pointer that reads it from any renderer, without copying its state.
struct TransformReader : juce::LowLevelGraphicsSoftwareRenderer
{
    static juce::AffineTransform deviceTransformOf(juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        auto& stack = renderer.*(&TransformReader::stack);
        return stack->transform.getTransform();
    }
};

// Sub-pixel offsets and scales this close paint the same picture to the eye; float noise in the
// transform of one view painted along two paths stays far below it.
constexpr float sameWithin = 1.0f / 1024.0f;

// The copy back aims this far inside the target pixel: the renderer takes a translation as a
// plain copy when it lies less than 1/8 pixel past a whole one, and truncates to find out.
constexpr float copyBias = 1.0f / 16.0f;

bool onPixelEdge(float x)
{
    return std::abs(x - std::round(x)) <= sameWithin;
}
} // namespace

std::optional<DevicePixelPlacement> DevicePixelPlacement::of(juce::Graphics& g, juce::Rectangle<int> area)
{
    auto* software = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*>(&g.getInternalContext());
    if (software == nullptr || area.isEmpty())
        return std::nullopt;

    const auto device = TransformReader::deviceTransformOf(*software);
    const float scale = device.mat00;
    if (device.mat01 != 0.0f || device.mat10 != 0.0f || !(scale > 0.0f) || device.mat11 != scale)
        return std::nullopt;

    DevicePixelPlacement placement;
    placement.area = area;
    // The same arithmetic as the renderer's when it fills or clips to the area.
    placement.pixels = area.transformedBy(device);
    placement.scale = scale;
    const auto exact = area.toFloat().transformedBy(device);
    placement.offset = exact.getPosition() - placement.pixels.getPosition().toFloat();
    placement.onWholePixels = onPixelEdge(exact.getX()) && onPixelEdge(exact.getY())
                              && onPixelEdge(exact.getRight()) && onPixelEdge(exact.getBottom());
    const auto origin = placement.pixels.getPosition().toFloat();
    placement.areaToPicture = device.translated(-origin);
    placement.pictureToArea = juce::AffineTransform::translation(origin.x + copyBias - device.mat02,
                                                                 origin.y + copyBias - device.mat12)
                                  .scaled(1.0f / scale);
    return placement;
}

bool DevicePixelPlacement::paintsTheSamePictureAs(const DevicePixelPlacement& other) const
{
    const auto near = [](float a, float b) { return std::abs(a - b) <= sameWithin; };
    return area == other.area && pixels.getWidth() == other.pixels.getWidth()
           && pixels.getHeight() == other.pixels.getHeight() && near(scale, other.scale)
           && near(offset.x, other.offset.x) && near(offset.y, other.offset.y);
}

juce::Image::PixelFormat DevicePixelPlacement::pictureFormat(bool opaque) const
{
    return opaque && onWholePixels ? juce::Image::RGB : juce::Image::ARGB;
}

// Only the part inside the clip's bounds, in tiles, each drawn only where the clip reaches it:
// the renderer clips an image it draws by building an edge table of the image's whole area and
// cutting the clip out of it, which costs far more than the copy when the clip is a few small
// parts of a large picture (a knob's repaint over the window's background).
void DevicePixelPlacement::copy(juce::Graphics& g, const juce::Image& picture, float opacity) const
{
    constexpr int tileSize = 128;
    const auto reached = g.getClipBounds()
                             .toFloat()
                             .transformedBy(areaToPicture)
                             .getSmallestIntegerContainer()
                             .getIntersection(picture.getBounds());
    const juce::Graphics::ScopedSaveState saved(g);
    g.setColour(juce::Colours::black.withAlpha(opacity));
    for (int y = reached.getY(); y < reached.getBottom(); y += tileSize)
        for (int x = reached.getX(); x < reached.getRight(); x += tileSize)
        {
            const auto tile = juce::Rectangle<int>(x, y, tileSize, tileSize).getIntersection(reached);
            if (!g.clipRegionIntersects(
                    tile.toFloat().transformedBy(pictureToArea).getSmallestIntegerContainer()))
                continue;
            g.drawImageTransformed(
                picture.getClippedImage(tile),
                juce::AffineTransform::translation(tile.getPosition().toFloat()).followedBy(pictureToArea));
        }
}
