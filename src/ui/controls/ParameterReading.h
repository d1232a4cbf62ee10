#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

// How views that only paint from a parameter read it: its current plain value through the
// tree's atomic, looked up by ID at each use. An ID the tree does not hold reads as 0.
namespace ParameterReading
{
inline float plainValue(const juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    const auto* value = tree.getRawParameterValue(id);
    return value != nullptr ? value->load(std::memory_order_relaxed) : 0.0f;
}

// A choice or integer value, rounded half away from zero.
inline int roundedValue(const juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    return static_cast<int>(std::lround(plainValue(tree, id)));
}

// A boolean parameter is on above 0.5.
inline bool isOn(const juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    return plainValue(tree, id) > 0.5f;
}
} // namespace ParameterReading
