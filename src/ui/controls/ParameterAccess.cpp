#include "ui/controls/ParameterAccess.h"

#include "core/PluginProcessor.h"

#include <cmath>

namespace ParameterAccess
{
Value::Value(QuarvoAudioProcessor& processor, const juce::String& id)
    : value(processor.parameters.getRawParameterValue(id))
{
}

int Value::rounded() const noexcept
{
    return static_cast<int>(std::lround(plain()));
}

float plainValue(QuarvoAudioProcessor& processor, const juce::String& id)
{
    const auto* value = processor.parameters.getRawParameterValue(id);
    return value != nullptr ? value->load() : 0.0f;
}

int roundedValue(QuarvoAudioProcessor& processor, const juce::String& id)
{
    return static_cast<int>(std::lround(plainValue(processor, id)));
}

void setNormalised(QuarvoAudioProcessor& processor, const juce::String& id, float normalised)
{
    if (auto* parameter = processor.parameters.getParameter(id))
    {
        const float value = juce::jlimit(0.0f, 1.0f, normalised);
        parameter->setValue(value);
        parameter->sendValueChangedMessageToListeners(value);
    }
}
} // namespace ParameterAccess
