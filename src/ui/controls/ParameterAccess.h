#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

class QuarvoAudioProcessor;

// How widgets without a bound control read and write a parameter. Message thread.
// Reads go through the atomic plain values that the processor's `rawValues` points at, found by
// ID once at the processor's construction (or once by the widget, for an ID it is given), so they
// see every writer (host, presets, randomizer) at once and cost no lookup on a timer tick. A null
// pointer stands for an ID the tree does not hold and reads as 0.
// Writes notify listeners and host, without a change gesture.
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

// A normalised value (clamped to 0..1) stored and announced; an unknown ID is skipped.
void setNormalised(QuarvoAudioProcessor& processor, const juce::String& id, float normalised);
} // namespace ParameterAccess
