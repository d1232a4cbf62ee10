#pragma once

#include <juce_graphics/juce_graphics.h>

// One column of the limiter panel: a caption, a bar rising from the bottom of its scale and
// the value in decibels underneath. Kept apart from the panel so its arithmetic can be checked
// without painting.
namespace LimiterMeterColumn
{
// What a column shows of the value v on the scale lo..hi.
struct Look
{
    juce::Rectangle<int> captionRow;
    juce::Rectangle<int> valueRow;
    juce::Rectangle<int> track; // the empty bar
    juce::Rectangle<int> fill;  // the lit part, rising from the track's bottom
    float proportion = 0.0f;    // 0..1 of the scale
    juce::Colour fillColour;
    juce::Colour valueColour;
    juce::String valueText;
};

Look measure(juce::Rectangle<int> area, float v, float lo, float hi, bool isGainReduction);

// "-inf" at -99 dB or below, else one decimal with its sign ("+0.0" for zero).
juce::String decibelText(float value);

// The shown value after one 33 ms tick: a rise shows at once, a fall is at most 1.2 dB.
inline float fallToward(float shown, float target) noexcept
{
    return shown < target ? target : juce::jmax(shown - 1.2f, target);
}

void draw(juce::Graphics& g, juce::Rectangle<int> area, const juce::String& caption, float v, float lo,
          float hi, bool isGainReduction);
} // namespace LimiterMeterColumn
