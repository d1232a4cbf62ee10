#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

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
