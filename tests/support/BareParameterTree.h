#pragma once

// The plug-in's parameters without its engine: the same layout in a tree held by a processor
// that does nothing else, for widget tests that build a widget's view by hand.

#include "core/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

class BareParameterTree : public juce::AudioProcessor
{
public:
    BareParameterTree()
        : parameters(*this, nullptr, "PARAMETERS", QuarvoAudioProcessor::createParameterLayout())
    {
    }

    // The atomic plain value the tree keeps for an ID, as the processor's raw values point at it.
    const std::atomic<float>* rawValue(const juce::String& id) { return parameters.getRawParameterValue(id); }

    // As a host writes it: a plain value, listeners and host notified.
    void setPlain(const juce::String& id, float plainValue)
    {
        auto* parameter = parameters.getParameter(id);
        parameter->setValueNotifyingHost(parameter->convertTo0to1(plainValue));
    }

    juce::AudioProcessorValueTreeState parameters;

private:
    const juce::String getName() const override { return "bare parameters"; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}
};
