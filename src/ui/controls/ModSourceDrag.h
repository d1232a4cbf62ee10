#pragma once

#include <juce_core/juce_core.h>

class ModMatrix;

// The drag that routes a modulation source onto a parameter: a source tab starts it with the
// description "MOD:" + the source index, and a drop target toggles that source's routing to its
// own parameter. Both halves live here so they agree, and so they work without a mouse.
namespace ModSourceDrag
{
// Pixels the mouse moves from the press before a tab starts a drag.
constexpr int startDistance = 4;

// The depth of a routing a drop creates.
constexpr float droppedRoutingDepth = 0.3f;

// "MOD:" followed by the source index in decimal.
juce::var descriptionFor(int sourceIndex);

// Whether a drag carries a modulation source: its text starts with "MOD:" (case-sensitive).
bool isModSource(const juce::var& description);

// The source index after "MOD:", read as a decimal prefix (blanks, a sign, digits); 0 when no
// number follows.
// Not range-checked: readers of a routing clamp its source.
int sourceIndexOf(const juce::var& description);

// The drop: removes the routing from the described source to paramId if there is one, else adds
// one with droppedRoutingDepth. Ignores descriptions that carry no modulation source.
void dropOnParameter(ModMatrix& matrix, const juce::var& description, const juce::String& paramId);
} // namespace ModSourceDrag
