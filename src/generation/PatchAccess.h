#pragma once

#include <juce_core/juce_core.h>

// The patch the randomizer rewrites: plain parameter values by ID and the routing rebuild.
// The processor implements it over its parameter tree; tests implement it over a map.
class PatchAccess
{
public:
    virtual ~PatchAccess() = default;

    // Current plain value (a choice's index, a switch's 0 or 1).
    virtual float getPlainValue(const juce::String& id) const = 0;

    // Writes a plain value, notifying listeners and host; an ID the patch lacks is skipped.
    virtual void setPlainValue(const juce::String& id, float plainValue) = 0;

    // Replaces every source's routings with those the route parameters describe.
    virtual void rebuildModRoutings() = 0;
};
