#include "core/PluginProcessor.h"

#include <BinaryData.h>

// The plug-in client calls this to create the processor for each instance the host makes.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuarvoAudioProcessor();
}

// The bundle exports the resource table's two lookups beside its entry points, so that the
// embedded fonts and logos can be found by name in the built bundle. Naming them here makes the
// linker take them in whether or not the plug-in's own code looks a resource up by name.
struct ResourceLookups
{
    const char* (*namedResource)(const char*, int&);
    const char* (*originalFilename)(const char*);
};
extern const ResourceLookups zelkorResourceLookups;
const ResourceLookups zelkorResourceLookups { &BinaryData::getNamedResource,
                                              &BinaryData::getNamedResourceOriginalFilename };
