/*
 * Rounds plain values read through their atomics, and writes through a parameter found once by ID,
 * doing nothing when the ID was missing.
 */
#include "ui/controls/ParameterAccess.h"

#include <cmath>

namespace ParameterAccess
{
int roundedValue(const std::atomic<float>* value) noexcept
{
    // lround rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
    return static_cast<int>(std::lround(plainValue(value)));
}

WritableParameter::WritableParameter(juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
    : parameter(parameters.getParameter(id))
{
}

void WritableParameter::setPlain(float value) const
{
    if (parameter != nullptr)
        setNormalised(parameter->convertTo0to1(value));
}

void WritableParameter::setNormalised(float normalised) const
{
    if (parameter != nullptr)
        parameter->setValueNotifyingHost(juce::jlimit(0.0f, 1.0f, normalised));
}
} // namespace ParameterAccess
