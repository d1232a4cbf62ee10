#pragma once

// Painting into off-screen images and reading their pixels back.

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace TestImages
{
// A transparent w x h image with `paint` applied to it.
inline juce::Image paint(int w, int h, const std::function<void(juce::Graphics&)>& paintFn)
{
    juce::Image image(juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    paintFn(g);
    return image;
}

inline bool isFullyTransparent(const juce::Image& image)
{
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
            if (data.getPixelColour(x, y).getAlpha() != 0)
                return false;
    return true;
}

inline bool samePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db(b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < da.height; ++y)
        for (int x = 0; x < da.width; ++x)
            if (da.getPixelColour(x, y) != db.getPixelColour(x, y))
                return false;
    return true;
}

// How a colour reads back after being stored in an image (premultiplied, 8 bits).
inline juce::Colour storedAs(juce::Colour colour)
{
    juce::Image one(juce::Image::ARGB, 1, 1, true, juce::SoftwareImageType());
    one.setPixelAt(0, 0, colour);
    return one.getPixelAt(0, 0);
}

// Largest difference of any channel.
inline int channelDistance(juce::Colour a, juce::Colour b)
{
    return juce::jmax(std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                      std::abs(a.getBlue() - b.getBlue()), std::abs(a.getAlpha() - b.getAlpha()));
}
} // namespace TestImages
