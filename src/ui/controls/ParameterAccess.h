#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

class QuarvoAudioProcessor;

// How widgets without a bound control read and write a parameter by ID. Message thread.
// Reads go through the tree's atomic plain values, so they see every writer (host, presets,
// randomizer) at once; writes notify listeners and host, without a change gesture.
// Views that read on every tick or paint look the value up once (`Value`): the pointer stays
// valid for the processor's life, and a lookup by ID each tick, for dozens of views, was most
// of what an open window cost on the message thread.
namespace ParameterAccess
{
// A parameter's atomic plain value, found by ID once. An ID the tree does not hold reads as 0.
class Value
{
public:
    Value() = default;
    Value(QuarvoAudioProcessor& processor, const juce::String& id);

    float plain() const noexcept { return value != nullptr ? value->load(std::memory_order_relaxed) : 0.0f; }
    // A choice or integer value rounded half away from zero.
    int rounded() const noexcept;
    bool isOn() const noexcept { return plain() > 0.5f; }

private:
    const std::atomic<float>* value = nullptr;
};

// The parameter's current plain value; 0 for an ID the tree does not hold.
float plainValue(QuarvoAudioProcessor& processor, const juce::String& id);

// A choice or integer parameter's value, rounded half away from zero; 0 for an unknown ID.
int roundedValue(QuarvoAudioProcessor& processor, const juce::String& id);

// A normalised value (clamped to 0..1) stored and announced; an unknown ID is skipped.
void setNormalised(QuarvoAudioProcessor& processor, const juce::String& id, float normalised);
} // namespace ParameterAccess
