#pragma once

#include <juce_core/juce_core.h>

class QuarvoAudioProcessor;

// How widgets without a bound control read and write a parameter by ID. Message thread.
// Reads go through the tree's atomic plain values, so they see every writer (host, presets,
// randomizer) at once; writes notify listeners and host, without a change gesture.
namespace ParameterAccess
{
// The parameter's current plain value; 0 for an ID the tree does not hold.
float plainValue(QuarvoAudioProcessor& processor, const juce::String& id);

// A choice or integer parameter's value, rounded half away from zero; 0 for an unknown ID.
int roundedValue(QuarvoAudioProcessor& processor, const juce::String& id);

// A normalised value (clamped to 0..1) stored and announced; an unknown ID is skipped.
void setNormalised(QuarvoAudioProcessor& processor, const juce::String& id, float normalised);
} // namespace ParameterAccess
