#include "core/PluginProcessor.h"

// The plug-in client calls this to create the processor for each instance the host makes.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuarvoAudioProcessor();
}
