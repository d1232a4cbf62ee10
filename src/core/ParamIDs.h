#pragma once

#include <juce_core/juce_core.h>

// IDs of the fixed parameters (the route pairs are built below). Constants, so that lookups by ID
// build no strings. The IDs are persistent keys of saved projects and preset files: never change
// a value.
namespace ParamIDs
{
inline const juce::String waveform { "waveform" };
inline const juce::String tune { "tune" };
inline const juce::String decay { "decay" };
inline const juce::String accent { "accent" };
inline const juce::String volume { "volume" };
inline const juce::String slideTime { "slideTime" };
inline const juce::String limiterThreshold { "limiterThreshold" };
inline const juce::String useFlats { "useFlats" };
inline const juce::String phase { "phase" };
inline const juce::String osc2Enabled { "osc2Enabled" };
inline const juce::String osc2Waveform { "osc2Waveform" };
inline const juce::String osc2Level { "osc2Level" };
inline const juce::String osc2Detune { "osc2Detune" };
inline const juce::String osc2Phase { "osc2Phase" };
inline const juce::String osc1Level { "osc1Level" };
inline const juce::String osc1Pan { "osc1Pan" };
inline const juce::String osc2Pan { "osc2Pan" };
inline const juce::String osc1Enabled { "osc1Enabled" };
inline const juce::String osc1Detune { "osc1Detune" };
inline const juce::String osc1Decay { "osc1Decay" };
inline const juce::String osc2Decay { "osc2Decay" };
inline const juce::String osc1Locked { "osc1Locked" };
inline const juce::String osc2Locked { "osc2Locked" };
inline const juce::String masterLocked { "masterLocked" };
inline const juce::String modLocked { "modLocked" };
inline const juce::String limiterLocked { "limiterLocked" };
inline const juce::String seqLocked { "seqLocked" };
inline const juce::String keyOverrideEnabled { "keyOverrideEnabled" };
inline const juce::String keyOverrideRoot { "keyOverrideRoot" };
inline const juce::String keyOverrideScale { "keyOverrideScale" };
inline const juce::String subEnabled { "subEnabled" };
inline const juce::String subWaveform { "subWaveform" };
inline const juce::String subLevel { "subLevel" };
inline const juce::String subOctave { "subOctave" };
inline const juce::String subPan { "subPan" };
inline const juce::String subDecay { "subDecay" };
inline const juce::String subLocked { "subLocked" };
inline const juce::String filterACutoff { "filterACutoff" };
inline const juce::String filterAResonance { "filterAResonance" };
inline const juce::String filterAEnvMod { "filterAEnvMod" };
inline const juce::String filterADecay { "filterADecay" };
inline const juce::String filterADrive { "filterADrive" };
inline const juce::String filterBCutoff { "filterBCutoff" };
inline const juce::String filterBResonance { "filterBResonance" };
inline const juce::String filterBEnvMod { "filterBEnvMod" };
inline const juce::String filterBDecay { "filterBDecay" };
inline const juce::String filterBDrive { "filterBDrive" };
inline const juce::String osc1Route { "osc1Route" };
inline const juce::String osc2Route { "osc2Route" };
inline const juce::String subRoute { "subRoute" };
inline const juce::String filterLocked { "filterLocked" };

inline const juce::String osc1Latency { "osc1Latency" };
inline const juce::String osc1LatencySync { "osc1LatencySync" };
inline const juce::String osc1LatencyRate { "osc1LatencyRate" };
inline const juce::String osc1LatencyTriplet { "osc1LatencyTriplet" };
inline const juce::String osc2Latency { "osc2Latency" };
inline const juce::String osc2LatencySync { "osc2LatencySync" };
inline const juce::String osc2LatencyRate { "osc2LatencyRate" };
inline const juce::String osc2LatencyTriplet { "osc2LatencyTriplet" };

inline const juce::String seqRun { "seqRun" };
inline const juce::String seqSync { "seqSync" };
inline const juce::String seqRate { "seqRate" };
inline const juce::String seqBpm { "seqBpm" };
inline const juce::String swing { "swing" };
inline const juce::String patternLength { "patternLength" };
} // namespace ParamIDs

// The fields of the indexed families, each spelled once: ParamIdBuilder::step(7, StepField::gate)
// is "s7_gate". They are pieces of persistent IDs, as the constants above are: never change a value.
namespace StepField
{
inline constexpr char noteClass[] = "_noteClass";
inline constexpr char octave[] = "_octave";
inline constexpr char gate[] = "_gate";
inline constexpr char accent[] = "_accent";
inline constexpr char slide[] = "_slide";
inline constexpr char tie[] = "_tie";
} // namespace StepField

// For ParamIdBuilder::lfo.
namespace LfoField
{
inline constexpr char waveform[] = "_waveform";
inline constexpr char sync[] = "_sync";
inline constexpr char retrigger[] = "_retrigger";
inline constexpr char rateHz[] = "_rateHz";
inline constexpr char syncRate[] = "_syncRate";
inline constexpr char triplet[] = "_triplet";
} // namespace LfoField

// For ParamIdBuilder::lfoPoint: the breakpoints of an LFO's custom shape.
namespace LfoPointField
{
inline constexpr char x[] = "_x";
inline constexpr char y[] = "_y";
inline constexpr char curve[] = "_curve";
inline constexpr char active[] = "_active";
} // namespace LfoPointField

// For ParamIdBuilder::env: the looping modulation envelopes.
namespace EnvField
{
inline constexpr char attack[] = "_attack";
inline constexpr char decay[] = "_decay";
inline constexpr char sustain[] = "_sustain";
inline constexpr char release[] = "_release";
inline constexpr char loop[] = "_loop";
} // namespace EnvField

// IDs of the indexed families: prefix, decimal index, field ("s7_gate", "lfo1_pt9_x").
// These build a string; keep them off the audio thread.
namespace ParamIdBuilder
{
inline juce::String indexed(const char* prefix, int index, const char* suffix)
{
    return juce::String(prefix) + juce::String(index) + suffix;
}

inline juce::String step(int step, const char* suffix)
{
    return indexed("s", step, suffix);
}
inline juce::String lfo(int lfo, const char* suffix)
{
    return indexed("lfo", lfo, suffix);
}
inline juce::String env(int env, const char* suffix)
{
    return indexed("env", env, suffix);
}

inline juce::String lfoPoint(int lfo, int point, const char* suffix)
{
    return indexed("lfo", lfo, "_pt") + juce::String(point) + suffix;
}

inline juce::String modRouteTarget(int route)
{
    return indexed("modRoute", route, "Target");
}
inline juce::String modRouteDepth(int route)
{
    return indexed("modRoute", route, "Depth");
}
} // namespace ParamIdBuilder
