/*
 * Constructs the instance and answers the host's fixed queries. The constructor wires the
 * parameter tree into the cached raw values, the modulation target table, the voice transfer and
 * the modulation matrix, and only then builds the routings. reset and releaseResources reach the
 * engine only through an atomic flag that the next block takes.
 */
#include "core/PluginProcessor.h"

#include "generation/FactoryPresetList.h"

QuarvoAudioProcessor::QuarvoAudioProcessor()
    : AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      parameters(*this, nullptr, "PARAMETERS", createParameterLayout())
{
    // Must run before the route loop below, which copies the atomics this binds.
    rawValues.bindTo(parameters);

    // The loop starts at 1 because index 0 is "None" and keeps its null pointer. getParameter
    // gives null for an ID the tree lacks.
    for (int i = 1; i < numModRouteTargetChoices; ++i)
        modTargetParameters[static_cast<size_t>(i)] = parameters.getParameter(modRouteTargetChoices[i]);
    voiceTransfer.bind(rawValues, modTargetParameters);

    RouteParameterValues routeValues;
    for (size_t r = 0; r < routeValues.target.size(); ++r)
    {
        routeValues.target[r] = rawValues.modRouteTarget[r];
        routeValues.depth[r] = rawValues.modRouteDepth[r];
    }
    modMatrix.followRouteParameters(routeValues);

    // The note stack grows on the audio thread otherwise; 128 covers every MIDI note.
    heldNotes.reserve(128);

    factoryPresets = getFactoryPresets();
    genreProfiles = getGenreProfiles();

    // Runs last, after the matrix follows the route parameters, so the routings come from the
    // values those parameters hold at construction.
    materializeDefaultModRoutings();
}

QuarvoAudioProcessor::~QuarvoAudioProcessor() = default;

const juce::String QuarvoAudioProcessor::getName() const
{
    return "Quarvo Clone";
}

double QuarvoAudioProcessor::getTailLengthSeconds() const
{
    return 0.5;
}
bool QuarvoAudioProcessor::acceptsMidi() const
{
    return true;
}
bool QuarvoAudioProcessor::producesMidi() const
{
    return false;
}

bool QuarvoAudioProcessor::hasEditor() const
{
    return true;
}

// One program without a name; the host's program calls change nothing.
int QuarvoAudioProcessor::getNumPrograms()
{
    return 1;
}
int QuarvoAudioProcessor::getCurrentProgram()
{
    return 0;
}
void QuarvoAudioProcessor::setCurrentProgram(int) {}
const juce::String QuarvoAudioProcessor::getProgramName(int)
{
    return {};
}
void QuarvoAudioProcessor::changeProgramName(int, const juce::String&) {}

bool QuarvoAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // Only a stereo main output is accepted, matching the bus the constructor declares.
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void QuarvoAudioProcessor::setParamNormalized(const juce::String& id, float plainValue)
{
    // Worked example: tune spans -12 to 12, so a plainValue of 6 becomes 0.75 before it is set.
    if (auto* param = parameters.getParameter(id))
        param->setValueNotifyingHost(param->convertTo0to1(plainValue));
}

bool QuarvoAudioProcessor::isUntouched() const
{
    // Both must hold, because a restored state counts even when it changed no value.
    return !stateRestored.load() && !parameterChanges.anyChanged();
}

void QuarvoAudioProcessor::followUpNaNsOnHostsUiThread()
{
    nanFollowUp.announceOnHostsUiThread();
}

void QuarvoAudioProcessor::releaseResources()
{
    // Only raises the flag, so nothing the audio thread owns is touched from this thread.
    restRequested.store(true);
}

void QuarvoAudioProcessor::reset()
{
    restRequested.store(true);
}
