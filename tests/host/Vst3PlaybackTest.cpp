#include "BundleInstance.h"
#include "generation/FactoryPresetList.h"
#include "support/HostRender.h"
#include "support/JuceTestEnvironment.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <memory>
#include <vector>

// Plays MIDI into the built bundle through JUCE's VST3 hosting, as a host would.
namespace
{
float renderPeak(juce::AudioPluginInstance& plugin, int blocks, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer(2, 512);
    float peak = 0.0f;
    for (int b = 0; b < blocks; ++b)
    {
        plugin.processBlock(buffer, midi);
        midi.clear();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float x = buffer.getSample(ch, i);
                EXPECT_TRUE(std::isfinite(x));
                peak = std::max(peak, std::abs(x));
            }
    }
    return peak;
}
} // namespace

// The host's transport stands (no position), so MIDI drives the voice with the default patch.
TEST(Vst3Playback, MidiNotePlaysAndItsReleaseFallsBackToSilence)
{
    auto plugin = preparedBundleInstance();
    ASSERT_NE(plugin, nullptr) << "no plug-in found in " << ZELKOR_VST3_BUNDLE_PATH;

    EXPECT_EQ(renderPeak(*plugin, 4), 0.0f);

    juce::MidiBuffer noteOn;
    noteOn.addEvent(juce::MidiMessage::noteOn(1, 45, static_cast<juce::uint8>(110)), 0);
    const float sounding = renderPeak(*plugin, 20, noteOn);
    EXPECT_GT(sounding, 0.05f);
    EXPECT_LT(sounding, 1.5f);

    juce::MidiBuffer noteOff;
    noteOff.addEvent(juce::MidiMessage::noteOff(1, 45), 0);
    renderPeak(*plugin, 20, noteOff);
    EXPECT_EQ(renderPeak(*plugin, 4), 0.0f);

    plugin->releaseResources();
}

// The host bypasses the plug-in while a key is held and releases the key meanwhile; once the
// bypass ends, the next key sounds as loud as the first did, not as a glide onto a silent voice.
TEST(Vst3Playback, AKeyReleasedWhileBypassedLeavesTheNextKeySounding)
{
    auto plugin = preparedBundleInstance();
    ASSERT_NE(plugin, nullptr) << "no plug-in found in " << ZELKOR_VST3_BUNDLE_PATH;
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE(bypass, nullptr);

    juce::MidiBuffer noteOn;
    noteOn.addEvent(juce::MidiMessage::noteOn(1, 45, static_cast<juce::uint8>(110)), 0);
    const float first = renderPeak(*plugin, 20, noteOn);
    ASSERT_GT(first, 0.05f);

    bypass->setValue(1.0f);
    renderPeak(*plugin, 4);
    juce::MidiBuffer noteOff;
    noteOff.addEvent(juce::MidiMessage::noteOff(1, 45), 0);
    EXPECT_EQ(renderPeak(*plugin, 10, noteOff), 0.0f);
    bypass->setValue(0.0f);
    EXPECT_EQ(renderPeak(*plugin, 4), 0.0f);

    juce::MidiBuffer next;
    next.addEvent(juce::MidiMessage::noteOn(1, 45, static_cast<juce::uint8>(110)), 0);
    EXPECT_GT(renderPeak(*plugin, 20, next), 0.8f * first);

    plugin->releaseResources();
}

// A host's automation sends NaN on each parameter in turn, the bypass included, while a key is
// held; the value then returns. The output stays finite, and the next note sounds.
TEST(Vst3Playback, NaNFromTheHostOnAnyParameterLeavesTheOutputFinite)
{
    auto plugin = preparedBundleInstance();
    ASSERT_NE(plugin, nullptr) << "no plug-in found in " << ZELKOR_VST3_BUNDLE_PATH;

    // Each NaN arrives with a fresh note, so that it meets a sounding voice.
    juce::MidiBuffer freshNote;
    freshNote.addEvent(juce::MidiMessage::noteOff(1, 45), 0);
    freshNote.addEvent(juce::MidiMessage::noteOn(1, 45, static_cast<juce::uint8>(110)), 1);

    int tried = 0;
    for (auto* param : plugin->getParameters())
    {
        if (param->getName(64).startsWith("MIDI CC"))
            continue;
        ++tried;
        const float before = param->getValue();
        param->setValue(std::numeric_limits<float>::quiet_NaN());
        renderPeak(*plugin, 1, freshNote);
        param->setValue(before);
        renderPeak(*plugin, 1);
        if (HasFailure())
        {
            ADD_FAILURE() << "after NaN on " << param->getName(64);
            break;
        }
    }
    EXPECT_EQ(tried, 608);
    EXPECT_GT(renderPeak(*plugin, 4, freshNote), 0.05f);
    plugin->releaseResources();
}

// A factory preset whose LFOs and envelopes move its filters, played by its own sequencer locked to
// the host, sounds the same at a host's buffer of 64 samples and of 1024: the modulation runs on
// the instance's own samples, not on the host's buffers.
TEST(Vst3Playback, AModulatedPresetSoundsTheSameAtEveryBufferSize)
{
    ASSERT_NE(bundleInstance(), nullptr) << "no plug-in found in " << ZELKOR_VST3_BUNDLE_PATH;
    constexpr double rate = 48000.0;
    constexpr int length = 96000; // 2 s at 120 bpm: a bar of the pattern
    const auto presets = getFactoryPresets();
    const auto preset = std::find_if(presets.begin(), presets.end(),
                                     [](const FactoryPreset& p) { return p.name == "Chicago Warehouse 64"; });
    ASSERT_NE(preset, presets.end());
    const auto project = savedProject(*preset, rate, 512);

    std::vector<std::vector<float>> songs;
    for (const int bufferSize : { 64, 1024 })
    {
        auto plugin = bundleInstance(rate, bufferSize);
        plugin->setStateInformation(project.getData(), static_cast<int>(project.getSize()));
        plugin->prepareToPlay(rate, bufferSize);
        songs.push_back(
            host_render::songFrom(*plugin, host_render::playingFrom(0.0, length, bufferSize, rate, 120.0)));
        plugin->releaseResources();
    }
    ASSERT_EQ(songs[0].size(), static_cast<size_t>(length));
    ASSERT_EQ(songs[1].size(), songs[0].size());
    float peak = 0.0f, largest = 0.0f;
    for (size_t i = 0; i < songs[0].size(); ++i)
    {
        peak = std::max(peak, std::abs(songs[0][i]));
        largest = std::max(largest, std::abs(songs[0][i] - songs[1][i]));
    }
    EXPECT_GT(peak, 0.05f);
    // Locked to a playing host, the positions' rounding is the only difference allowed: -100 dBFS.
    EXPECT_LE(largest, 1.0e-5f);
    std::cout << "largest difference between the buffer sizes: " << largest << '\n';
}
