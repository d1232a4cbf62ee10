#pragma once

#include <juce_core/juce_core.h>

#include <map>

// A generated patch: only the parameters the generator writes, by ID, as plain values
// (a choice holds its index, a switch 0 or 1).
struct FactoryPreset
{
    juce::String name;
    juce::String genre;
    std::map<juce::String, float> values;
};
