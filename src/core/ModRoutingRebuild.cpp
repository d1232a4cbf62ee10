#include "core/ModRouteTargets.h"
#include "core/PluginProcessor.h"

#include <cmath>

namespace
{
// Moves a plain value within its parameter's normalised range by each routing's share, in list
// order, and clamps once after the sum.
template <typename Terms>
float modulate(const juce::RangedAudioParameter& param, float baseValue, const Terms& terms,
               const float* modSourceValues) noexcept
{
    float v = param.convertTo0to1(baseValue);
    for (const auto& term : terms)
    {
        // Sources are stored unchecked; out-of-range ones must not read past the four values.
        const int source = juce::jlimit(0, 3, term.source);
        v = v + (term.depth * modSourceValues[source]) * 0.5f;
    }
    // A routing's depth can come from anywhere a host or the window sets it; jlimit would pass a
    // NaN on, so a sum that is not finite leaves the value unmodulated.
    if (!std::isfinite(v))
        return baseValue;
    return param.convertFrom0to1(juce::jlimit(0.0f, 1.0f, v));
}
} // namespace

void QuarvoAudioProcessor::materializeDefaultModRoutings()
{
    modMatrix.rebuildFromRouteParameters();
}

float QuarvoAudioProcessor::getModulatedValue(const juce::String& targetId, float baseValue,
                                              const float* modSourceValues)
{
    const auto routings = modMatrix.getRoutingsFor(targetId);
    if (routings.empty())
        return baseValue;
    const int index = modRouteTargetIndex(targetId);
    const auto* param =
        index > 0 ? modTargetParameters[static_cast<size_t>(index)] : parameters.getParameter(targetId);
    if (param == nullptr)
        return baseValue;
    return modulate(*param, baseValue, routings, modSourceValues);
}

float QuarvoAudioProcessor::getModulatedValue(const RoutingSnapshot& routes, ModTarget target,
                                              float baseValue, const float* modSourceValues) const noexcept
{
    const auto& terms = routes.termsFor(static_cast<int>(target));
    if (terms.count == 0)
        return baseValue;
    return voiceTransfer.modulatedValue(target, baseValue, terms, modSourceValues);
}
