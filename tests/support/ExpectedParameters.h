/*
 * Sets out, apart from the plug-in's layout code, every parameter it should expose, in host order.
 * A parameter's ID, name, kind, range, step, skew, default and choice items are held in one Param
 * entry. The helpers fl, bo, ch and in fill an entry according to the conventions of its kind.
 * allParameters begins with the hand-written fixedParameters list and then appends the generated
 * blocks: for each of two slots an LFO with 16 breakpoints followed by an envelope, and after
 * those 64 sequencer steps.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

// The plug-in's parameter list, kept apart from the code that builds it so that it can check it:
// host order, IDs, display names, classes, ranges and defaults.
namespace expected
{
// start, end and interval in Param mean different things for each kind.
enum class Kind
{
    Float,
    Bool,
    Choice,
    Int
};

// The brace lists in allParameters fill these fields by position, so reordering the fields would
// silently shift every generated entry.
struct Param
{
    juce::String id;
    juce::String name;
    Kind kind;
    float start = 0.0f; // Float: range; Int: min
    float end = 1.0f;   // Float: range; Int: max
    // The step size; bool, choice and int entries always use 1.
    float interval = 0.0f;
    // JUCE's range skew: 1 is linear, and values below 1 give more of the travel to the low end
    // (decay uses 0.4, for example).
    float skew = 1.0f;
    float defaultValue = 0.0f; // plain value; a choice's index, a bool's 0 or 1
    // Empty for every kind except Choice, where an item's index is its value.
    juce::StringArray choices;
};

// Shared by waveform and osc2Waveform; a choice's value is its index, so reordering the items
// changes what each default means.
inline const juce::StringArray waves { "Saw", "Square", "Sine", "Triangle" };
// The route defaults of 1 select "A".
inline const juce::StringArray routes { "None", "A", "B" };
// clang-format off
inline const juce::StringArray syncRates { "32/1", "16/1", "8/1", "4/1", "2/1", "1/1",
                                           "1/2",  "1/4",  "1/8", "1/16", "1/32" };
// 12 items, so keyOverrideRoot ranges over 0..11.
inline const juce::StringArray noteNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
inline const juce::StringArray scales { "Major",      "Minor",    "Biharmonic", "Minor Pentatonic",
                                        "Major Pentatonic", "Natural Minor (Aeolian)", "Dorian",
                                        "Phrygian",   "Locrian",  "Blues",      "Hexatonic", "Chromatic" };
// 30 items; "None" at index 0 is the default of each modRoute target.
inline const juce::StringArray routeTargets {
    "None",           "tune",           "decay",         "filterACutoff", "filterAResonance", "filterAEnvMod",
    "filterADecay",   "filterADrive",   "filterBCutoff", "filterBResonance", "filterBEnvMod", "filterBDecay",
    "filterBDrive",   "osc1Decay",      "osc2Decay",     "subLevel",      "subPan",           "subDecay",
    "volume",         "accent",         "slideTime",     "limiterThreshold", "osc1Pan",       "osc2Pan",
    "osc1Level",      "osc2Level",      "osc1Detune",    "osc2Detune",    "phase",            "osc2Phase"
};
// Eight items, which is why the LFO waveform entry below writes its end as 7 by hand.
inline const juce::StringArray lfoShapes { "Sine",   "Triangle",      "Saw",           "Saw Down",
                                           "Square", "Sample & Hold", "Smooth Random", "Custom" };
// clang-format on

inline Param fl(const char* id, const char* name, float start, float end, float interval, float skew,
                float def)
{
    // The arguments follow the field order of Param, with choices left empty.
    return { id, name, Kind::Float, start, end, interval, skew, def, {} };
}
inline Param bo(const char* id, const char* name, bool def)
{
    // A bool is stored as a 0..1 range with step 1, and its default as 1.0 or 0.0.
    return { id, name, Kind::Bool, 0.0f, 1.0f, 1.0f, 1.0f, def ? 1.0f : 0.0f, {} };
}
inline Param ch(const char* id, const char* name, const juce::StringArray& items, int def)
{
    // The end is derived from the items: waves' 4 items give 0..3, and subOctave's 3 give 0..2.
    return { id,
             name,
             Kind::Choice,
             0.0f,
             static_cast<float>(items.size() - 1),
             1.0f,
             1.0f,
             static_cast<float>(def),
             items };
}
// Takes juce::String, so the concatenated step IDs can be passed directly.
inline Param in(const juce::String& id, const juce::String& name, int min, int max, int def)
{
    return { id,
             name,
             Kind::Int,
             static_cast<float>(min),
             static_cast<float>(max),
             1.0f,
             1.0f,
             static_cast<float>(def),
             {} };
}

// Position in this list is part of the expectation: moving a line changes the host order being
// checked.
inline std::vector<Param> fixedParameters()
{
    return {
        ch("waveform", "Waveform", waves, 0),
        fl("tune", "Tune", -12, 12, 0.01f, 1, 0),
        fl("decay", "Decay", 0.03f, 2, 0.001f, 0.4f, 0.3f),
        fl("accent", "Accent", 0, 1, 0.001f, 1, 0.5f),
        fl("volume", "Volume", 0, 1, 0.001f, 1, 0.8f),
        fl("slideTime", "Slide Time", 10, 300, 0.1f, 1, 60),
        fl("limiterThreshold", "Limiter Threshold", -24, 0, 0.01f, 1, -3),
        bo("useFlats", "Use Flat Note Names", false),
        fl("phase", "Phase", 0, 1, 0.001f, 1, 0),
        bo("osc2Enabled", "Osc 2 Enabled", false),
        ch("osc2Waveform", "Osc 2 Waveform", waves, 0),
        fl("osc2Level", "Osc 2 Level", 0, 1, 0.001f, 1, 0.5f),
        fl("osc2Detune", "Osc 2 Detune", -24, 24, 0.01f, 1, 0),
        fl("osc2Phase", "Osc 2 Phase", 0, 1, 0.001f, 1, 0),
        fl("osc1Level", "Osc 1 Level", 0, 1, 0.001f, 1, 1),
        fl("osc1Pan", "Osc 1 Pan", -1, 1, 0.001f, 1, 0),
        fl("osc2Pan", "Osc 2 Pan", -1, 1, 0.001f, 1, 0),
        bo("osc1Enabled", "Osc 1 Enabled", true),
        fl("osc1Detune", "Osc 1 Detune", -24, 24, 0.01f, 1, 0),
        fl("osc1Decay", "Osc 1 Decay", 0.03f, 2, 0.001f, 0.4f, 0.3f),
        fl("osc2Decay", "Osc 2 Decay", 0.03f, 2, 0.001f, 0.4f, 0.3f),
        bo("osc1Locked", "osc1Locked", false),
        bo("osc2Locked", "osc2Locked", false),
        bo("masterLocked", "masterLocked", false),
        bo("modLocked", "modLocked", false),
        bo("limiterLocked", "limiterLocked", false),
        bo("seqLocked", "seqLocked", false),
        bo("subLocked", "subLocked", false),
        bo("filterLocked", "filterLocked", false),
        bo("subEnabled", "Sub Enabled", false),
        ch("subWaveform", "Sub Waveform", { "Sine", "Triangle" }, 0),
        fl("subLevel", "Sub Level", 0, 1, 0.001f, 1, 0.7f),
        ch("subOctave", "Sub Octave", { "-2", "-1", "0" }, 1),
        fl("subPan", "Sub Pan", -1, 1, 0.001f, 1, 0),
        fl("subDecay", "Sub Decay", 0.03f, 2, 0.001f, 0.4f, 0.35f),
        ch("osc1Route", "Osc 1 Route", routes, 1),
        ch("osc2Route", "Osc 2 Route", routes, 1),
        ch("subRoute", "Sub Route", routes, 1),
        fl("filterACutoff", "filterA Cutoff", 50, 8000, 1, 0.3f, 700),
        fl("filterAResonance", "filterA Resonance", 0, 1, 0.001f, 1, 0.5f),
        fl("filterAEnvMod", "filterA Env Mod", 0, 1, 0.001f, 1, 0.4f),
        fl("filterADecay", "filterA Decay", 0.03f, 2, 0.001f, 0.4f, 0.3f),
        fl("filterADrive", "filterA Drive", 0, 1, 0.001f, 1, 0.2f),
        fl("filterBCutoff", "filterB Cutoff", 50, 8000, 1, 0.3f, 700),
        fl("filterBResonance", "filterB Resonance", 0, 1, 0.001f, 1, 0.5f),
        fl("filterBEnvMod", "filterB Env Mod", 0, 1, 0.001f, 1, 0.4f),
        fl("filterBDecay", "filterB Decay", 0.03f, 2, 0.001f, 0.4f, 0.3f),
        fl("filterBDrive", "filterB Drive", 0, 1, 0.001f, 1, 0.2f),
        bo("keyOverrideEnabled", "Key Override Enabled", false),
        ch("keyOverrideRoot", "Key Override Root", noteNames, 0),
        ch("keyOverrideScale", "Key Override Scale", scales, 0),
        ch("modRoute0Target", "Mod Route 0 Target", routeTargets, 0),
        fl("modRoute0Depth", "Mod Route 0 Depth", -1, 1, 0.001f, 1, 0.3f),
        ch("modRoute1Target", "Mod Route 1 Target", routeTargets, 0),
        fl("modRoute1Depth", "Mod Route 1 Depth", -1, 1, 0.001f, 1, 0.3f),
        ch("modRoute2Target", "Mod Route 2 Target", routeTargets, 0),
        fl("modRoute2Depth", "Mod Route 2 Depth", -1, 1, 0.001f, 1, 0.3f),
        ch("modRoute3Target", "Mod Route 3 Target", routeTargets, 0),
        fl("modRoute3Depth", "Mod Route 3 Depth", -1, 1, 0.001f, 1, 0.3f),
        fl("osc1Latency", "osc1 Latency", 0, 50, 0.01f, 1, 0),
        bo("osc1LatencySync", "osc1 Latency Sync", false),
        ch("osc1LatencyRate", "osc1 Latency Rate", syncRates, 9),
        bo("osc1LatencyTriplet", "osc1 Latency Triplet", false),
        fl("osc2Latency", "osc2 Latency", 0, 50, 0.01f, 1, 0),
        bo("osc2LatencySync", "osc2 Latency Sync", false),
        ch("osc2LatencyRate", "osc2 Latency Rate", syncRates, 9),
        bo("osc2LatencyTriplet", "osc2 Latency Triplet", false),
        bo("seqRun", "Seq Run", false),
        bo("seqSync", "Seq Sync To Host", true),
        ch("seqRate", "Seq Rate", { "1/8", "1/16", "1/32" }, 1),
        fl("seqBpm", "Seq BPM", 40, 300, 0.1f, 1, 120),
        fl("swing", "Swing", 0, 1, 0.001f, 1, 0),
        in("patternLength", "Pattern Length", 1, 64, 64),
    };
}

// The slot defaults as single-precision values to seven significant digits.
inline float breakpointX(int k)
{
    // k from 0 to 7 gives k/7 (k = 7 gives 1.0, k = 3 gives about 0.4286); any higher slot sits at
    // 0.5.
    return k < 8 ? static_cast<float>(k) / 7.0f : 0.5f;
}
inline float breakpointY(int k)
{
    static const float y[8] { 0.0f,        0.7818315f,  0.9749279f,  0.4338836f,
                              -0.4338840f, -0.9749280f, -0.7818313f, 1.748456e-7f };
    // Slots from 8 upward default to 0.
    return k < 8 ? y[k] : 0.0f;
}

// The order comes out as lfo0, env0, lfo1, env1, then the steps. Each slot adds 75 entries, 150
// for both, and the steps add 384.
inline std::vector<Param> allParameters()
{
    auto params = fixedParameters();
    // The entry is moved into the list, not copied.
    const auto add = [&params](Param p) { params.push_back(std::move(p)); };

    for (int n = 0; n < 2; ++n)
    {
        const juce::String id = "lfo" + juce::String(n), name = "LFO " + juce::String(n);
        // The end of 7 has to be kept equal to lfoShapes.size() - 1 by hand.
        add({ id + "_waveform", name + " Waveform", Kind::Choice, 0, 7, 1, 1, 0, lfoShapes });
        // Sync and retrigger both default to on.
        add({ id + "_sync", name + " Sync", Kind::Bool, 0, 1, 1, 1, 1, {} });
        add({ id + "_retrigger", name + " Retrigger", Kind::Bool, 0, 1, 1, 1, 1, {} });
        add({ id + "_rateHz", name + " Rate", Kind::Float, 0.01f, 20, 0.001f, 0.3f, 2, {} });
        // The end of 10 covers the 11 syncRates; the default of 9 selects "1/16", the same as the
        // latency rates.
        add({ id + "_syncRate", name + " Sync Rate", Kind::Choice, 0, 10, 1, 1, 9, syncRates });
        add({ id + "_triplet", name + " Triplet", Kind::Bool, 0, 1, 1, 1, 0, {} });

        // 16 breakpoints per LFO. The first eight default to active and spread across x, while the
        // rest are inactive at x 0.5, y 0.
        for (int k = 0; k < 16; ++k)
        {
            // Produces IDs such as "lfo0_pt3_x" and names such as "LFO 0 Pt 3 X".
            const juce::String pid = id + "_pt" + juce::String(k), pname = name + " Pt " + juce::String(k);
            add({ pid + "_x", pname + " X", Kind::Float, 0, 1, 0.001f, 1, breakpointX(k), {} });
            add({ pid + "_y", pname + " Y", Kind::Float, -1, 1, 0.001f, 1, breakpointY(k), {} });
            add({ pid + "_curve", pname + " Curve", Kind::Float, -1, 1, 0.001f, 1, 0, {} });
            add({ pid + "_active", pname + " Active", Kind::Bool, 0, 1, 1, 1, k < 8 ? 1.0f : 0.0f, {} });
        }

        // Built inside the same loop, so env0 comes right after lfo0's block and before lfo1.
        const juce::String eid = "env" + juce::String(n), ename = "Env " + juce::String(n);
        add({ eid + "_attack", ename + " Attack", Kind::Float, 0.001f, 3, 0.001f, 0.3f, 0.01f, {} });
        add({ eid + "_decay", ename + " Decay", Kind::Float, 0.001f, 3, 0.001f, 0.3f, 0.2f, {} });
        add({ eid + "_sustain", ename + " Sustain", Kind::Float, 0, 1, 0.001f, 1, 0.7f, {} });
        add({ eid + "_release", ename + " Release", Kind::Float, 0.001f, 3, 0.001f, 0.3f, 0.3f, {} });
        add({ eid + "_loop", ename + " Loop", Kind::Bool, 0, 1, 1, 1, 0, {} });
    }

    // IDs run "s0_…" to "s63_…", six entries per step.
    for (int i = 0; i < 64; ++i)
    {
        const juce::String id = "s" + juce::String(i), name = "Step " + juce::String(i);
        add(in(id + "_noteClass", name + " Tone", 0, 11, 0));
        add(in(id + "_octave", name + " Octave", -2, 2, 0));
        // The gate is on by default for even steps only: s0 on, s1 off, s2 on.
        add({ id + "_gate", name + " Gate", Kind::Bool, 0, 1, 1, 1, i % 2 == 0 ? 1.0f : 0.0f, {} });
        add({ id + "_accent", name + " Accent", Kind::Bool, 0, 1, 1, 1, 0, {} });
        add({ id + "_slide", name + " Slide", Kind::Bool, 0, 1, 1, 1, 0, {} });
        add({ id + "_tie", name + " Tie", Kind::Bool, 0, 1, 1, 1, 0, {} });
    }
    return params;
}
} // namespace expected
