#include "core/ChoiceLists.h"
#include "core/ModRouteTargets.h"
#include "core/NoteNames.h"
#include "core/ParamIDs.h"
#include "core/PluginProcessor.h"
#include "core/Scales.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using Params = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

template <size_t N>
juce::StringArray toStringArray(const char* const (&items)[N])
{
    return juce::StringArray(items, static_cast<int>(N));
}

// Appends right after creating, so the creation order is the host's parameter order.
struct LayoutBuilder
{
    Params& params;

    void addFloat(const juce::String& id, const juce::String& name, float start, float end, float interval,
                  float skew, float defaultValue)
    {
        params.push_back(std::make_unique<juce::AudioParameterFloat>(
            juce::ParameterID { id, 0 }, name, juce::NormalisableRange<float>(start, end, interval, skew),
            defaultValue));
    }

    void addBool(const juce::String& id, const juce::String& name, bool defaultValue)
    {
        params.push_back(
            std::make_unique<juce::AudioParameterBool>(juce::ParameterID { id, 0 }, name, defaultValue));
    }

    void addChoice(const juce::String& id, const juce::String& name, const juce::StringArray& choices,
                   int defaultIndex)
    {
        params.push_back(std::make_unique<juce::AudioParameterChoice>(juce::ParameterID { id, 0 }, name,
                                                                      choices, defaultIndex));
    }

    void addInt(const juce::String& id, const juce::String& name, int min, int max, int defaultValue)
    {
        params.push_back(std::make_unique<juce::AudioParameterInt>(juce::ParameterID { id, 0 }, name, min,
                                                                   max, defaultValue));
    }
};

void addFixedParameters(LayoutBuilder& b, const juce::StringArray& routeChoices,
                        const juce::StringArray& latencyRateChoices)
{
    namespace P = ParamIDs;

    b.addChoice(P::waveform, "Waveform", toStringArray(ChoiceLists::waveforms), 0);
    b.addFloat(P::tune, "Tune", -12.0f, 12.0f, 0.01f, 1.0f, 0.0f);
    b.addFloat(P::decay, "Decay", 0.03f, 2.0f, 0.001f, 0.4f, 0.3f);
    b.addFloat(P::accent, "Accent", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f);
    b.addFloat(P::volume, "Volume", 0.0f, 1.0f, 0.001f, 1.0f, 0.8f);
    b.addFloat(P::slideTime, "Slide Time", 10.0f, 300.0f, 0.1f, 1.0f, 60.0f);
    b.addFloat(P::limiterThreshold, "Limiter Threshold", -24.0f, 0.0f, 0.01f, 1.0f, -3.0f);
    b.addBool(P::useFlats, "Use Flat Note Names", false);
    b.addFloat(P::phase, "Phase", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);

    b.addBool(P::osc2Enabled, "Osc 2 Enabled", false);
    b.addChoice(P::osc2Waveform, "Osc 2 Waveform", toStringArray(ChoiceLists::waveforms), 0);
    b.addFloat(P::osc2Level, "Osc 2 Level", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f);
    b.addFloat(P::osc2Detune, "Osc 2 Detune", -24.0f, 24.0f, 0.01f, 1.0f, 0.0f);
    b.addFloat(P::osc2Phase, "Osc 2 Phase", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    b.addFloat(P::osc1Level, "Osc 1 Level", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f);
    b.addFloat(P::osc1Pan, "Osc 1 Pan", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    b.addFloat(P::osc2Pan, "Osc 2 Pan", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    b.addBool(P::osc1Enabled, "Osc 1 Enabled", true);
    b.addFloat(P::osc1Detune, "Osc 1 Detune", -24.0f, 24.0f, 0.01f, 1.0f, 0.0f);
    b.addFloat(P::osc1Decay, "Osc 1 Decay", 0.03f, 2.0f, 0.001f, 0.4f, 0.3f);
    b.addFloat(P::osc2Decay, "Osc 2 Decay", 0.03f, 2.0f, 0.001f, 0.4f, 0.3f);

    // The lock flags are named by their IDs.
    for (const auto* lockId : { &P::osc1Locked, &P::osc2Locked, &P::masterLocked, &P::modLocked,
                                &P::limiterLocked, &P::seqLocked, &P::subLocked, &P::filterLocked })
        b.addBool(*lockId, *lockId, false);

    b.addBool(P::subEnabled, "Sub Enabled", false);
    b.addChoice(P::subWaveform, "Sub Waveform", toStringArray(ChoiceLists::subWaveforms), 0);
    b.addFloat(P::subLevel, "Sub Level", 0.0f, 1.0f, 0.001f, 1.0f, 0.7f);
    b.addChoice(P::subOctave, "Sub Octave", toStringArray(ChoiceLists::subOctaves), 1);
    b.addFloat(P::subPan, "Sub Pan", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    b.addFloat(P::subDecay, "Sub Decay", 0.03f, 2.0f, 0.001f, 0.4f, 0.35f);

    b.addChoice(P::osc1Route, "Osc 1 Route", routeChoices, 1);
    b.addChoice(P::osc2Route, "Osc 2 Route", routeChoices, 1);
    b.addChoice(P::subRoute, "Sub Route", routeChoices, 1);

    // The display names start with the ID prefix itself ("filterA Cutoff").
    for (const char* prefix : { "filterA", "filterB" })
    {
        const juce::String p(prefix);
        b.addFloat(p + "Cutoff", p + " Cutoff", 50.0f, 8000.0f, 1.0f, 0.3f, 700.0f);
        b.addFloat(p + "Resonance", p + " Resonance", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f);
        b.addFloat(p + "EnvMod", p + " Env Mod", 0.0f, 1.0f, 0.001f, 1.0f, 0.4f);
        b.addFloat(p + "Decay", p + " Decay", 0.03f, 2.0f, 0.001f, 0.4f, 0.3f);
        b.addFloat(p + "Drive", p + " Drive", 0.0f, 1.0f, 0.001f, 1.0f, 0.2f);
    }

    b.addBool(P::keyOverrideEnabled, "Key Override Enabled", false);
    b.addChoice(P::keyOverrideRoot, "Key Override Root", toStringArray(sharpNoteNames), 0);
    b.addChoice(P::keyOverrideScale, "Key Override Scale", toStringArray(Scales::scaleNames), 0);

    for (int r = 0; r < 4; ++r)
    {
        const juce::String index(r);
        b.addChoice("modRoute" + index + "Target", "Mod Route " + index + " Target", modRouteTargetChoices,
                    0);
        b.addFloat("modRoute" + index + "Depth", "Mod Route " + index + " Depth", -1.0f, 1.0f, 0.001f, 1.0f,
                   0.3f);
    }

    for (const char* prefix : { "osc1", "osc2" })
    {
        const juce::String p(prefix);
        b.addFloat(p + "Latency", p + " Latency", 0.0f, 50.0f, 0.01f, 1.0f, 0.0f);
        b.addBool(p + "LatencySync", p + " Latency Sync", false);
        b.addChoice(p + "LatencyRate", p + " Latency Rate", latencyRateChoices, 9);
        b.addBool(p + "LatencyTriplet", p + " Latency Triplet", false);
    }

    b.addBool("seqRun", "Seq Run", false);
    b.addBool("seqSync", "Seq Sync To Host", true);
    b.addChoice("seqRate", "Seq Rate", toStringArray(ChoiceLists::seqRates), 1);
    b.addFloat("seqBpm", "Seq BPM", 40.0f, 300.0f, 0.1f, 1.0f, 120.0f);
    b.addFloat("swing", "Swing", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    b.addInt("patternLength", "Pattern Length", 1, 64, 64);
}

void addLfoAndEnvelope(LayoutBuilder& b, int n)
{
    const juce::String lfo = "lfo" + juce::String(n);
    const juce::String lfoName = "LFO " + juce::String(n);

    b.addChoice(lfo + "_waveform", lfoName + " Waveform", toStringArray(ChoiceLists::lfoWaveforms), 0);
    b.addBool(lfo + "_sync", lfoName + " Sync", true);
    b.addBool(lfo + "_retrigger", lfoName + " Retrigger", true);
    b.addFloat(lfo + "_rateHz", lfoName + " Rate", 0.01f, 20.0f, 0.001f, 0.3f, 2.0f);
    b.addChoice(lfo + "_syncRate", lfoName + " Sync Rate", toStringArray(ChoiceLists::syncRates), 9);
    b.addBool(lfo + "_triplet", lfoName + " Triplet", false);

    // The first eight slots trace one sine cycle in sevenths, in single precision; the rest
    // wait inactive in the middle.
    for (int k = 0; k < 16; ++k)
    {
        const float q = static_cast<float>(k) / 7.0f;
        const float x = k < 8 ? q : 0.5f;
        const float y = k <= 7 ? std::sin(q * 6.2831855f) : 0.0f;

        const juce::String pt = lfo + "_pt" + juce::String(k);
        const juce::String ptName = lfoName + " Pt " + juce::String(k);
        b.addFloat(pt + "_x", ptName + " X", 0.0f, 1.0f, 0.001f, 1.0f, x);
        b.addFloat(pt + "_y", ptName + " Y", -1.0f, 1.0f, 0.001f, 1.0f, y);
        b.addFloat(pt + "_curve", ptName + " Curve", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
        b.addBool(pt + "_active", ptName + " Active", k < 8);
    }

    const juce::String env = "env" + juce::String(n);
    const juce::String envName = "Env " + juce::String(n);
    b.addFloat(env + "_attack", envName + " Attack", 0.001f, 3.0f, 0.001f, 0.3f, 0.01f);
    b.addFloat(env + "_decay", envName + " Decay", 0.001f, 3.0f, 0.001f, 0.3f, 0.2f);
    b.addFloat(env + "_sustain", envName + " Sustain", 0.0f, 1.0f, 0.001f, 1.0f, 0.7f);
    b.addFloat(env + "_release", envName + " Release", 0.001f, 3.0f, 0.001f, 0.3f, 0.3f);
    b.addBool(env + "_loop", envName + " Loop", false);
}

void addStep(LayoutBuilder& b, int i)
{
    const juce::String s = "s" + juce::String(i);
    const juce::String name = "Step " + juce::String(i);
    b.addInt(s + "_noteClass", name + " Tone", 0, 11, 0);
    b.addInt(s + "_octave", name + " Octave", -2, 2, 0);
    b.addBool(s + "_gate", name + " Gate", i % 2 == 0);
    b.addBool(s + "_accent", name + " Accent", false);
    b.addBool(s + "_slide", name + " Slide", false);
    b.addBool(s + "_tie", name + " Tie", false);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout QuarvoAudioProcessor::createParameterLayout()
{
    // Shared by every call; built once.
    static const juce::StringArray routeChoices = toStringArray(ChoiceLists::routes);
    static const juce::StringArray latencyRateChoices = toStringArray(ChoiceLists::syncRates);

    Params params;
    params.reserve(RawParameterValues::numPointers);
    LayoutBuilder builder { params };

    addFixedParameters(builder, routeChoices, latencyRateChoices);
    for (int n = 0; n < 2; ++n)
        addLfoAndEnvelope(builder, n);
    for (int i = 0; i < 64; ++i)
        addStep(builder, i);

    return { params.begin(), params.end() };
}
