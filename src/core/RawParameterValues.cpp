/*
 * Fills every slot from the parameter tree through forEachSlot, in that function's order.
 */
#include "core/RawParameterValues.h"

#include <juce_audio_processors/juce_audio_processors.h>

void RawParameterValues::bindTo(juce::AudioProcessorValueTreeState& parameters)
{
    forEachSlot([&parameters](const juce::String& id, RawParameter& slot) {
        const auto* param = parameters.getParameter(id);
        jassert(param != nullptr);
        // The default is stored in plain units, converted from its normalised 0..1 value.
        slot = { parameters.getRawParameterValue(id), param->convertFrom0to1(param->getDefaultValue()) };
    });
}
