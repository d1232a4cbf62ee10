#include "core/PluginProcessor.h"

QuarvoAudioProcessor::QuarvoAudioProcessor()
    : AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true))
{
}

QuarvoAudioProcessor::~QuarvoAudioProcessor() = default;

juce::AudioProcessorEditor* QuarvoAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor(*this);
}
