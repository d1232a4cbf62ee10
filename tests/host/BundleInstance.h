#pragma once

#include "core/PluginProcessor.h"
#include "support/HostRender.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

// A new instance of the built bundle, made through JUCE's VST3 hosting as a host makes it, with
// one stereo output, not yet prepared; null when the bundle holds no plug-in.
inline std::unique_ptr<juce::AudioPluginInstance> bundleInstance(double sampleRate = 44100.0,
                                                                 int blockSize = 512)
{
    // The bundle is scanned once per test program.
    static const auto description = []() -> std::optional<juce::PluginDescription> {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile(found, ZELKOR_VST3_BUNDLE_PATH);
        if (found.isEmpty())
            return std::nullopt;
        return *found[0];
    }();
    if (!description)
        return nullptr;
    juce::VST3PluginFormat format;
    juce::String error;
    auto plugin = format.createInstanceFromDescription(*description, sampleRate, blockSize, error);
    if (plugin != nullptr)
        plugin->setPlayConfigDetails(0, 2, sampleRate, blockSize);
    return plugin;
}

// The same, prepared to play.
inline std::unique_ptr<juce::AudioPluginInstance> preparedBundleInstance(double sampleRate = 44100.0,
                                                                         int blockSize = 512)
{
    auto plugin = bundleInstance(sampleRate, blockSize);
    if (plugin != nullptr)
        plugin->prepareToPlay(sampleRate, blockSize);
    return plugin;
}

// The host's window for the instance, embedded on the desktop and shown, as a host shows it once
// the user opens it (tests/host/HostWindows.cpp readies the desktop).
inline std::unique_ptr<juce::AudioProcessorEditor> shownEditor(juce::AudioPluginInstance& instance)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor(instance.createEditor());
    if (editor != nullptr)
    {
        editor->addToDesktop(0);
        editor->setVisible(true);
    }
    return editor;
}

// The name the client gives one of our parameters: a hash of its string ID, top bit cleared.
inline juce::String hostParameterId(const juce::String& id)
{
    return juce::String(static_cast<juce::uint32>(id.hashCode()) & 0x7fffffffu);
}

// The host's handle on one of our parameters.
inline juce::AudioProcessorParameter& hostParameter(juce::AudioPluginInstance& plugin, const juce::String& id)
{
    const auto hostId = hostParameterId(id);
    for (auto* p : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(p))
            if (hosted->getParameterID() == hostId)
                return *p;
    ADD_FAILURE() << "no parameter " << id;
    return *plugin.getParameters()[0];
}

// A factory preset set through the host's parameters of a playing instance, then saved as the host
// saves a project; empty when the bundle holds no plug-in.
inline juce::MemoryBlock savedProject(const FactoryPreset& preset, double sampleRate, int blockSize)
{
    auto plugin = preparedBundleInstance(sampleRate, blockSize);
    if (plugin == nullptr)
        return {};
    std::map<juce::String, juce::AudioProcessorParameter*> byHostId;
    for (auto* p : plugin->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(p))
            byHostId[hosted->getParameterID()] = p;

    QuarvoAudioProcessor values;
    values.applyPreset(preset);
    for (auto* p : values.getParameters())
    {
        const auto& id = dynamic_cast<juce::RangedAudioParameter&>(*p).getParameterID();
        byHostId.at(hostParameterId(id))->setValue(p->getValue());
    }
    // The host hands the values to the plug-in with the next block.
    host_render::songFrom(*plugin, host_render::stopped(1, blockSize));

    juce::MemoryBlock project;
    plugin->getStateInformation(project);
    return project;
}
