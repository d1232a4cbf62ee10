#include "core/ModRouteTargets.h"
#include "core/PluginProcessor.h"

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

float QuarvoAudioProcessor::getModulatedValue(const juce::String& targetId, float baseValue,
                                              const float* modSourceValues) const
{
    // The tree's lookup by ID neither allocates nor locks.
    const auto* param = parameters.getParameter(targetId);
    if (param == nullptr)
        return baseValue;

    float v = param->convertTo0to1(baseValue);
    bool anyRouting = false;
    modMatrix.forEachRoutingFor(targetId, [&](const ModRouting& routing) {
        anyRouting = true;
        // Knobs store sources unchecked; out-of-range ones must not read past the four values.
        const int source = juce::jlimit(0, 3, routing.source);
        v = v + (routing.depth * modSourceValues[source]) * 0.5f;
    });

    if (! anyRouting)
        return baseValue;

    return param->convertFrom0to1(juce::jlimit(0.0f, 1.0f, v));
}
