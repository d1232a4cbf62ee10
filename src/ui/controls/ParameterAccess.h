#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// How widgets without a bound control read and write a parameter. Message thread.
// Reads go through the atomic plain values that the processor's `rawValues` points at, found by
// ID once at the processor's construction (or once by the widget, for an ID it is given), so they
// see every writer (host, presets, randomizer) at once and cost no lookup on a timer tick. A null
// pointer stands for an ID the tree does not hold and reads as 0.
// Writes go through a WritableParameter, found by ID once, and notify listeners and host in one
// step, without a change gesture.
namespace ParameterAccess
{
inline float plainValue(const std::atomic<float>* value) noexcept
{
    return value != nullptr ? value->load(std::memory_order_relaxed) : 0.0f;
}

inline bool isOn(const std::atomic<float>* value) noexcept
{
    return plainValue(value) > 0.5f;
}

// A choice or integer value rounded half away from zero.
int roundedValue(const std::atomic<float>* value) noexcept;

// A parameter that a widget writes, found in the tree once; one for an ID the tree does not
// hold writes nothing.
class WritableParameter
{
public:
    WritableParameter(juce::AudioProcessorValueTreeState& parameters, const juce::String& id);

    // Stores a plain value (in the parameter's own range, clamped to it) and announces it.
    void setPlain(float value) const;
    // Stores a normalised value (clamped to 0..1) and announces it.
    void setNormalised(float normalised) const;

private:
    juce::RangedAudioParameter* parameter;
};
} // namespace ParameterAccess
