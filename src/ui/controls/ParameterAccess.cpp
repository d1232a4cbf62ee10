#include "ui/controls/ParameterAccess.h"

#include "core/PluginProcessor.h"

#include <cmath>

namespace ParameterAccess
{
int roundedValue(const std::atomic<float>* value) noexcept
{
    return static_cast<int>(std::lround(plainValue(value)));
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
