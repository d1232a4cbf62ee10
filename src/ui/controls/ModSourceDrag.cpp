/*
 * Builds the "MOD:" plus index text a source tab drags, reads it back, and applies a drop by
 * toggling that source's routing to a parameter in the matrix.
 */
#include "ui/controls/ModSourceDrag.h"

#include "core/DecimalPrefix.h"
#include "engine/ModMatrix.h"

namespace
{
const juce::String prefix { "MOD:" };
}

namespace ModSourceDrag
{
juce::var descriptionFor(int sourceIndex)
{
    return prefix + juce::String(sourceIndex);
}

bool isModSource(const juce::var& description)
{
    return description.toString().startsWith(prefix);
}

int sourceIndexOf(const juce::var& description)
{
    // The substring skips the prefix, so "MOD:3" reads as 3.
    return readDecimalPrefix(description.toString().substring(prefix.length()));
}

void dropOnParameter(ModMatrix& matrix, const juce::var& description, const juce::String& paramId)
{
    if (isModSource(description))
        matrix.toggleRouting(sourceIndexOf(description), paramId, droppedRoutingDepth);
}
} // namespace ModSourceDrag
