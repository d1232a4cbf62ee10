#pragma once

// The plug-in's parameters without the plug-in: its parameter tree on a processor that does
// nothing else, the raw values found in that tree, and an empty routing list and source values
// for knobs. A widget built on views of it shows that it needs nothing of the processor beyond
// its view. Message thread.

#include "core/PluginProcessor.h"
#include "core/RawParameterValues.h"
#include "engine/ModMatrix.h"
#include "ui/controls/ProcessorViews.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class BareParameterTree
{
    // Holds the tree and answers the host's questions with nothing.
    class Host : public juce::AudioProcessor
    {
    public:
        const juce::String getName() const override { return "bare"; }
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

    Host host;

public:
    BareParameterTree() { values.bindTo(parameters); }

    // As a host, a preset or the randomizer writes it: plain value, listeners and host notified.
    void setParam(const juce::String& id, float plainValue)
    {
        auto* param = parameters.getParameter(id);
        jassert(param != nullptr);
        param->setValueNotifyingHost(param->convertTo0to1(plainValue));
    }

    float param(const juce::String& id) const { return parameters.getRawParameterValue(id)->load(); }

    KnobView knobView() { return { parameters, routingList, sourceValues }; }

    juce::AudioProcessorValueTreeState parameters { host, nullptr, "PARAMETERS",
                                                    QuarvoAudioProcessor::createParameterLayout() };
    RawParameterValues values;
    ModMatrix routingList;
    std::atomic<float> sourceValues[4] {};
};
