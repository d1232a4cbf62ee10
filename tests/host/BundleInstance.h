#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A new instance of the built bundle, made through JUCE's VST3 hosting as a host makes it, with
// one stereo output and prepared to play; null when the bundle holds no plug-in.
inline std::unique_ptr<juce::AudioPluginInstance> preparedBundleInstance(double sampleRate = 44100.0,
                                                                         int blockSize = 512)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, ZELKOR_VST3_BUNDLE_PATH);
    if (found.isEmpty())
        return nullptr;
    juce::String error;
    auto plugin = format.createInstanceFromDescription(*found[0], sampleRate, blockSize, error);
    if (plugin != nullptr)
    {
        plugin->setPlayConfigDetails(0, 2, sampleRate, blockSize);
        plugin->prepareToPlay(sampleRate, blockSize);
    }
    return plugin;
}
