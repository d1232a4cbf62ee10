#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// Keeps a picture of what a painter draws, at the scale the screen shows it, and paints it again
// only when the area or that scale changes. For the parts of a view that stay the same from
// frame to frame (plates, gradients, logos), so that a repaint costs one image copy instead of
// the gradients. Message thread only.
class CachedPainting
{
public:
    // Draws the picture of `area` (in g's coordinates) into g, first painting it with `painter`
    // when there is none yet for this area and scale. `opaque` says that the painter covers every
    // pixel of the area, which makes the copy cheaper.
    void draw(juce::Graphics& g, juce::Rectangle<int> area, bool opaque,
              const std::function<void(juce::Graphics&)>& painter);

    // Forgets the picture, for when what the painter draws has changed.
    void invalidate();

private:
    juce::Image image;
    juce::Rectangle<int> imageArea;
    float imageScale = 0.0f;
};
