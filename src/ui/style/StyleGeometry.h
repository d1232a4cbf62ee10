#pragma once

#include <juce_graphics/juce_graphics.h>

// Sizes and positions shared by the drawing styles, kept apart from the drawing so that the
// proportions can be checked on their own.
namespace StyleGeometry
{
// A rotary knob drawn in the box (x, y, width, height).
struct Knob
{
    juce::Rectangle<float> square; // the knob's d x d square, centred in the box less 2 px
    juce::Point<float> centre;
    float radius = 0.0f;     // R = d / 2
    float trackWidth = 0.0f; // 0.22 R
    float capRadius = 0.0f;  // R - 1.1 x track width
};

Knob knob(int x, int y, int width, int height);

// A padlock drawn in a toggle of width x height pixels.
struct Padlock
{
    float side = 0.0f; // s: the square the lock is drawn in
    float left = 0.0f; // the square's left and top
    float top = 0.0f;
    float centreX = 0.0f;
    float bodyWidth = 0.0f;
    float bodyHeight = 0.0f;
    float bodyTop = 0.0f;
    float shackleRadius = 0.0f;
    float strokeWidth = 0.0f;
};

Padlock padlock(int width, int height);

// Caption height of a pill toggle `height` pixels high.
float toggleCaptionHeight(int height);

// Font height of text-button and combo-box captions in a control `height` pixels high.
float captionHeightFor(int height);
} // namespace StyleGeometry
