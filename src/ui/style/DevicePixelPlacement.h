#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// Where an area of a Graphics context lands on the device's pixels, for a picture kept between
// frames: painted once with the same sub-pixel offset as direct painting would have, then copied
// back pixel for pixel, so that it looks as painting the area directly would, at any scale and
// any fractional position. Message thread only.
struct DevicePixelPlacement
{
    // Where `area` (in g's coordinates) lands, or none when a copy could not match direct
    // painting: g's transform turns, shears, mirrors or stretches unevenly, or g draws somewhere
    // other than the framework's software renderer, whose transform alone can be read. The
    // caller paints directly then.
    static std::optional<DevicePixelPlacement> of(juce::Graphics& g, juce::Rectangle<int> area);

    // The area, in g's coordinates.
    juce::Rectangle<int> area;
    // Every device pixel the area covers, wholly or in part, as the renderer counts them when it
    // fills the area: the picture's size and place.
    juce::Rectangle<int> pixels;
    // Device pixels per unit of g, and where the area's top left corner lies from the top left
    // of `pixels`, in device pixels.
    float scale = 1.0f;
    juce::Point<float> offset;
    // Whether the area's edges all lie on whole device pixels.
    bool onWholePixels = false;
    // From g's coordinates into the picture, whose (0, 0) is the top left of `pixels`.
    juce::AffineTransform areaToPicture;
    // Back from the picture's pixels into g's coordinates: with g's own transform after it, a
    // whole-pixel translation, which the renderer does as a plain copy.
    juce::AffineTransform pictureToArea;

    // True when a picture painted for `other` is the right one here: the same area, size, scale
    // and sub-pixel offset. Whole-pixel moves (a repaint's own origin) do not count.
    bool paintsTheSamePictureAs(const DevicePixelPlacement& other) const;

    // The kind of picture to paint: opaque (no alpha) only where the painter covers every pixel
    // of the area (`opaque`) and the area covers every pixel of the picture; an edge pixel the
    // area covers only in part must let through what lies below.
    juce::Image::PixelFormat pictureFormat(bool opaque) const;

    // Copies a picture of this placement's size into g at its place, at that opacity, leaving
    // g's state as it was.
    void copy(juce::Graphics& g, const juce::Image& picture, float opacity) const;
};
