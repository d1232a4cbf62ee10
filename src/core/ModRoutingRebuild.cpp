#include "core/ModRouteTargets.h"
#include "core/PluginProcessor.h"

#include <cstring>

void QuarvoAudioProcessor::materializeDefaultModRoutings()
{
    for (int r = 0; r < 4; ++r)
    {
        const int index = static_cast<int>(rawValues.modRouteTarget[r]->load());
        const float depth = rawValues.modRouteDepth[r]->load();
        const bool isTarget = index >= 1 && index < modRouteTargetChoices.size();
        modMatrix.setSingleRouting(r, isTarget ? modRouteTargetChoices[index] : juce::String(), depth);
    }
}

juce::RangedAudioParameter*
QuarvoAudioProcessor::findModTargetParameter(const juce::String& targetId) const noexcept
{
    // Rebuilt routings hold copies of the choice strings, which share their text: a pointer
    // comparison finds them. Knob-made ones and other IDs take the tree's lookup, which
    // neither allocates nor locks.
    const auto text = targetId.getCharPointer().getAddress();
    size_t index = 0;
    for (const auto& choice : modRouteTargetChoices)
    {
        if (index > 0 && choice.getCharPointer().getAddress() == text)
            return modTargetParameters[index];
        ++index;
    }
    return parameters.getParameter(targetId);
}

float QuarvoAudioProcessor::getModulatedValue(const juce::String& targetId, float baseValue,
                                              const float* modSourceValues) const
{
    const juce::ScopedLock sl(modMatrix.lock);
    return getModulatedValueLocked(targetId, baseValue, modSourceValues);
}

float QuarvoAudioProcessor::getModulatedValueLocked(const juce::String& targetId, float baseValue,
                                                    const float* modSourceValues) const
{
    // Most targets have no routing: they cost a byte compare per routing (equal UTF-8 bytes are
    // equal strings). The range is looked up and converted only at the first routing found.
    const char* const wanted = targetId.getCharPointer().getAddress();
    const juce::RangedAudioParameter* param = nullptr;
    float v = 0.0f;
    bool anyRouting = false;

    for (const auto& routing : modMatrix.routings)
    {
        const char* const id = routing.targetId.getCharPointer().getAddress();
        if (id != wanted && (id[0] != wanted[0] || std::strcmp(id, wanted) != 0))
            continue;

        if (!anyRouting)
        {
            anyRouting = true;
            param = findModTargetParameter(routing.targetId);
            if (param != nullptr)
                v = param->convertTo0to1(baseValue);
        }
        // Knobs store sources unchecked; out-of-range ones must not read past the four values.
        const int source = juce::jlimit(0, 3, routing.source);
        v = v + (routing.depth * modSourceValues[source]) * 0.5f;
    }

    if (param == nullptr)
        return baseValue;

    return param->convertFrom0to1(juce::jlimit(0.0f, 1.0f, v));
}
