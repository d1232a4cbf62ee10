#pragma once

#include "core/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Small helpers for tests that drive a whole processor.
namespace testing_support
{
inline float plain(QuarvoAudioProcessor& p, const juce::String& id)
{
    return p.parameters.getRawParameterValue(id)->load();
}

inline juce::MemoryBlock saveState(QuarvoAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation(block);
    return block;
}

inline void restoreState(QuarvoAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
}

// A blob in the framework's binary XML layout around any text: magic, length, text, zero byte.
inline juce::MemoryBlock blobAround(const std::string& xmlText)
{
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out(block, false);
        out.writeInt(0x21324356);
        out.writeInt(static_cast<int>(xmlText.size()));
        out.write(xmlText.data(), xmlText.size());
        out.writeByte(0);
    }
    return block;
}

// A parameter the first factory preset sets to a value other than its default, and that value.
inline std::pair<juce::String, float> firstPresetChange(QuarvoAudioProcessor& p)
{
    for (const auto& [id, value] : p.factoryPresets.front().values)
        if (auto* parameter = p.parameters.getParameter(id))
            if (std::abs(parameter->convertFrom0to1(parameter->getDefaultValue()) - value) > 0.01f)
                return { id, value };
    return {};
}

// Every parameter's normalised value, in host order.
inline std::vector<float> normalisedValues(juce::AudioProcessor& p)
{
    std::vector<float> values;
    for (auto* param : p.getParameters())
        values.push_back(param->getValue());
    return values;
}

inline std::vector<ModRouting> routingsOf(QuarvoAudioProcessor& p)
{
    return p.modMatrix.getRoutings();
}

// Routings as the knobs make them: in the list only, not in the route parameters. Both go
// through the list's own edits, which its readers follow.
inline void addKnobRouting(QuarvoAudioProcessor& p, int source, const juce::String& target,
                           float depth = 0.3f)
{
    p.modMatrix.removeRouting(source, target);
    p.modMatrix.toggleRouting(source, target, depth);
}

inline void setRoutings(QuarvoAudioProcessor& p, const std::vector<ModRouting>& routings)
{
    for (const auto& routing : routingsOf(p))
        p.modMatrix.removeRouting(routing.source, routing.targetId);
    for (const auto& routing : routings)
        p.modMatrix.toggleRouting(routing.source, routing.targetId, routing.depth);
}
} // namespace testing_support
