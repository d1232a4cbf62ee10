/*
 * Turns a widget's pixel box into drawing measurements. It gives a knob's centred square, radius,
 * track width and cap radius, a padlock's square and parts, and caption font heights for pills and
 * buttons. Each is a pure function of its arguments.
 */
#include "ui/style/StyleGeometry.h"

namespace StyleGeometry
{
Knob knob(int x, int y, int width, int height)
{
    // The box is shrunk 2 px on every side, and jmax keeps it from going negative. A 50 x 40 box
    // gives 46 x 36, so d = 36, R = 18, track 3.96 and cap radius 13.644.
    const juce::Rectangle<float> box(static_cast<float>(x + 2), static_cast<float>(y + 2),
                                     static_cast<float>(juce::jmax(0, width - 4)),
                                     static_cast<float>(juce::jmax(0, height - 4)));
    Knob k;
    const float d = juce::jmin(box.getWidth(), box.getHeight());
    k.square = juce::Rectangle<float>(d, d).withCentre(box.getCentre());
    k.centre = k.square.getCentre();
    k.radius = d / 2.0f;
    k.trackWidth = 0.22f * k.radius;
    k.capRadius = k.radius - 1.1f * k.trackWidth;
    return k;
}

Padlock padlock(int width, int height)
{
    const float w = static_cast<float>(juce::jmax(0, width - 2));
    const float h = static_cast<float>(juce::jmax(0, height - 2));
    Padlock p;
    p.side = juce::jmin(w, h);
    p.left = 1.0f + (w - p.side) / 2.0f;
    p.top = 1.0f + (h - p.side) / 2.0f;
    p.centreX = p.left + p.side / 2.0f;
    p.bodyWidth = 0.62f * p.side;
    p.bodyHeight = 0.42f * p.side;
    // The body sits on the square's bottom, raised 5% of the side. With a 30 x 20 toggle, side =
    // 18 and bodyTop = 1 + 18 − 7.56 − 0.9 = 10.54.
    p.bodyTop = p.top + p.side - p.bodyHeight - 0.05f * p.side;
    p.shackleRadius = 0.38f * p.bodyWidth;
    p.strokeWidth = juce::jmax(0.12f * p.side, 1.6f);
    return p;
}

float toggleCaptionHeight(int height)
{
    return juce::jmin(0.6f * static_cast<float>(height - 2), 14.0f);
}

float captionHeightFor(int height)
{
    // Heights above 22 all give 16. A 20 px control gives 14.
    return static_cast<float>(juce::jmin(height, 22) - 6);
}
} // namespace StyleGeometry
