/*
 * Builds the plug-in's whole parameter layout in one fixed sequence through LayoutBuilder, whose
 * add overloads pick the parameter class from the kind passed: a float range, int bounds, a
 * switch, or a list of choice items. Each parameter is wrapped as a FiniteParameter or
 * FiniteSwitch. The fixed parameters come first, then an LFO and an envelope for each of two
 * indices, then 64 sequencer steps. Indexed IDs come from ParamIdBuilder and fixed ones from
 * ParamIDs, so any ID built here by concatenation must spell a ParamIDs constant exactly.
 */
#include "core/ChoiceLists.h"
#include "core/FiniteParameter.h"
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

// The kinds of parameter. A float kind is its range, the step its values snap to and the skew
// (below 1 the low end gets more of a control's travel); an int kind its bounds; a switch is on
// or off; a choice kind is its list of items.
struct FloatKind
{
    // These go straight into juce::NormalisableRange: interval is the step values snap to, and a
    // skew of 1 maps the range linearly.
    float start, end, interval, skew;
};

struct IntKind
{
    int min, max;
};

struct SwitchKind
{
};

constexpr FloatKind amount { 0.0f, 1.0f, 0.001f, 1.0f };         // levels, accent, resonance, drive...
constexpr FloatKind bipolar { -1.0f, 1.0f, 0.001f, 1.0f };       // pans, route depths, breakpoint y
constexpr FloatKind tuning { -12.0f, 12.0f, 0.01f, 1.0f };       // semitones
constexpr FloatKind detune { -24.0f, 24.0f, 0.01f, 1.0f };       // semitones
// Skew 0.4 gives short decays near 0.03 s more of a control's travel than the long ones near 2 s,
// unlike a linear map.
constexpr FloatKind decayTime { 0.03f, 2.0f, 0.001f, 0.4f };     // seconds
constexpr FloatKind envelopeTime { 0.001f, 3.0f, 0.001f, 0.3f }; // seconds
constexpr FloatKind glideTime { 10.0f, 300.0f, 0.1f, 1.0f };     // milliseconds
constexpr FloatKind delayTime { 0.0f, 50.0f, 0.01f, 1.0f };      // milliseconds
constexpr FloatKind threshold { -24.0f, 0.0f, 0.01f, 1.0f };     // decibels
constexpr FloatKind cutoff { 50.0f, 8000.0f, 1.0f, 0.3f };       // hertz
constexpr FloatKind lfoRate { 0.01f, 20.0f, 0.001f, 0.3f };      // hertz
constexpr FloatKind tempo { 40.0f, 300.0f, 0.1f, 1.0f };         // beats per minute

// Bounds are inclusive, so patternLength's default of 64 is stepCount's top value.
constexpr IntKind stepCount { 1, 64 };
constexpr IntKind pitchClass { 0, 11 };
constexpr IntKind octaveShift { -2, 2 };

constexpr SwitchKind onOff {};

// N is deduced from the array, so the StringArray always holds exactly as many items as the source
// list, and a list that grows needs no count changed here.
template <size_t N>
juce::StringArray toStringArray(const char* const (&items)[N])
{
    return juce::StringArray(items, static_cast<int>(N));
}

// Declares parameters by ID, display name, kind and default, appending each as it is made, so
// the order of the calls is the host's parameter order.
struct LayoutBuilder
{
    // Not owned: the builder only appends to the caller's vector, which owns each parameter it
    // receives.
    Params& params;

    void add(const juce::String& id, const juce::String& name, FloatKind kind, float defaultValue)
    {
        // Every parameter gets version hint 0 in its ParameterID, and the float default is a plain
        // value inside the kind's range, not a 0 to 1 value.
        params.push_back(std::make_unique<FiniteParameter<juce::AudioParameterFloat>>(
            juce::ParameterID { id, 0 }, name,
            juce::NormalisableRange<float>(kind.start, kind.end, kind.interval, kind.skew), defaultValue));
    }

    void add(const juce::String& id, const juce::String& name, IntKind kind, int defaultValue)
    {
        params.push_back(std::make_unique<FiniteParameter<juce::AudioParameterInt>>(
            juce::ParameterID { id, 0 }, name, kind.min, kind.max, defaultValue));
    }

    void add(const juce::String& id, const juce::String& name, SwitchKind, bool defaultOn)
    {
        params.push_back(std::make_unique<FiniteSwitch>(juce::ParameterID { id, 0 }, name, defaultOn));
    }

    // Passing a StringArray selects this overload, and the default is then an index into items
    // rather than a value.
    void add(const juce::String& id, const juce::String& name, const juce::StringArray& items,
             int defaultIndex)
    {
        params.push_back(std::make_unique<FiniteParameter<juce::AudioParameterChoice>>(
            juce::ParameterID { id, 0 }, name, items, defaultIndex));
    }
};

void addFixedParameters(LayoutBuilder& b, const juce::StringArray& routes,
                        const juce::StringArray& delayRates)
{
    namespace P = ParamIDs;
    const auto waves = toStringArray(ChoiceLists::waveforms);

    // Each call appends, so moving a call reorders the parameters as the host lists them.
    b.add(P::waveform, "Waveform", waves, 0);
    b.add(P::tune, "Tune", tuning, 0.0f);
    b.add(P::decay, "Decay", decayTime, 0.3f);
    b.add(P::accent, "Accent", amount, 0.5f);
    b.add(P::volume, "Volume", amount, 0.8f);
    b.add(P::slideTime, "Slide Time", glideTime, 60.0f);
    b.add(P::limiterThreshold, "Limiter Threshold", threshold, -3.0f);
    b.add(P::useFlats, "Use Flat Note Names", onOff, false);
    b.add(P::phase, "Phase", amount, 0.0f);

    b.add(P::osc2Enabled, "Osc 2 Enabled", onOff, false);
    b.add(P::osc2Waveform, "Osc 2 Waveform", waves, 0);
    b.add(P::osc2Level, "Osc 2 Level", amount, 0.5f);
    b.add(P::osc2Detune, "Osc 2 Detune", detune, 0.0f);
    b.add(P::osc2Phase, "Osc 2 Phase", amount, 0.0f);
    b.add(P::osc1Level, "Osc 1 Level", amount, 1.0f);
    b.add(P::osc1Pan, "Osc 1 Pan", bipolar, 0.0f);
    b.add(P::osc2Pan, "Osc 2 Pan", bipolar, 0.0f);
    b.add(P::osc1Enabled, "Osc 1 Enabled", onOff, true);
    b.add(P::osc1Detune, "Osc 1 Detune", detune, 0.0f);
    b.add(P::osc1Decay, "Osc 1 Decay", decayTime, 0.3f);
    b.add(P::osc2Decay, "Osc 2 Decay", decayTime, 0.3f);

    // The lock flags are named by their IDs.
    for (const auto* lockId : { &P::osc1Locked, &P::osc2Locked, &P::masterLocked, &P::modLocked,
                                &P::limiterLocked, &P::seqLocked, &P::subLocked, &P::filterLocked })
        b.add(*lockId, *lockId, onOff, false);

    b.add(P::subEnabled, "Sub Enabled", onOff, false);
    b.add(P::subWaveform, "Sub Waveform", toStringArray(ChoiceLists::subWaveforms), 0);
    b.add(P::subLevel, "Sub Level", amount, 0.7f);
    b.add(P::subOctave, "Sub Octave", toStringArray(ChoiceLists::subOctaves), 1);
    b.add(P::subPan, "Sub Pan", bipolar, 0.0f);
    b.add(P::subDecay, "Sub Decay", decayTime, 0.35f);

    // All three routes share one choice list and start at item 1.
    b.add(P::osc1Route, "Osc 1 Route", routes, 1);
    b.add(P::osc2Route, "Osc 2 Route", routes, 1);
    b.add(P::subRoute, "Sub Route", routes, 1);

    // The display names start with the ID prefix itself ("filterA Cutoff").
    for (const char* prefix : { "filterA", "filterB" })
    {
        const juce::String p(prefix);
        // This builds "filterACutoff" and its siblings, which must equal the ParamIDs constants
        // letter for letter.
        b.add(p + "Cutoff", p + " Cutoff", cutoff, 700.0f);
        b.add(p + "Resonance", p + " Resonance", amount, 0.5f);
        b.add(p + "EnvMod", p + " Env Mod", amount, 0.4f);
        b.add(p + "Decay", p + " Decay", decayTime, 0.3f);
        b.add(p + "Drive", p + " Drive", amount, 0.2f);
    }

    b.add(P::keyOverrideEnabled, "Key Override Enabled", onOff, false);
    // The root's item names are always the sharp spellings, whatever useFlats holds.
    b.add(P::keyOverrideRoot, "Key Override Root", toStringArray(sharpNoteNames), 0);
    b.add(P::keyOverrideScale, "Key Override Scale", toStringArray(Scales::scaleNames), 0);

    // There are four routes, numbered 0 to 3. For example, route 2 gets the IDs modRoute2Target
    // and modRoute2Depth, the name "Mod Route 2 Target", target item 0 and depth 0.3.
    for (int r = 0; r < 4; ++r)
    {
        const juce::String name = "Mod Route " + juce::String(r);
        b.add(ParamIdBuilder::modRouteTarget(r), name + " Target", modRouteTargetChoices, 0);
        b.add(ParamIdBuilder::modRouteDepth(r), name + " Depth", bipolar, 0.3f);
    }

    for (const char* prefix : { "osc1", "osc2" })
    {
        const juce::String p(prefix);
        // IDs such as osc2LatencyRate equal their ParamIDs constants. The rate list is the same
        // sync-rate list the LFOs use, and it defaults to item 9.
        b.add(p + "Latency", p + " Latency", delayTime, 0.0f);
        b.add(p + "LatencySync", p + " Latency Sync", onOff, false);
        b.add(p + "LatencyRate", p + " Latency Rate", delayRates, 9);
        b.add(p + "LatencyTriplet", p + " Latency Triplet", onOff, false);
    }

    b.add(P::seqRun, "Seq Run", onOff, false);
    b.add(P::seqSync, "Seq Sync To Host", onOff, true);
    b.add(P::seqRate, "Seq Rate", toStringArray(ChoiceLists::seqRates), 1);
    b.add(P::seqBpm, "Seq BPM", tempo, 120.0f);
    b.add(P::swing, "Swing", amount, 0.0f);
    // An int default selects the IntKind overload, giving a full 64-step pattern.
    b.add(P::patternLength, "Pattern Length", stepCount, 64);
}

// Adds 75 parameters for index n: six LFO settings, sixteen breakpoints of four fields each, and
// five envelope fields.
void addLfoAndEnvelope(LayoutBuilder& b, int n)
{
    const auto lfo = [n](const char* suffix) { return ParamIdBuilder::lfo(n, suffix); };
    const juce::String lfoName = "LFO " + juce::String(n);

    b.add(lfo(LfoField::waveform), lfoName + " Waveform", toStringArray(ChoiceLists::lfoWaveforms), 0);
    b.add(lfo(LfoField::sync), lfoName + " Sync", onOff, true);
    b.add(lfo(LfoField::retrigger), lfoName + " Retrigger", onOff, true);
    b.add(lfo(LfoField::rateHz), lfoName + " Rate", lfoRate, 2.0f);
    b.add(lfo(LfoField::syncRate), lfoName + " Sync Rate", toStringArray(ChoiceLists::syncRates), 9);
    b.add(lfo(LfoField::triplet), lfoName + " Triplet", onOff, false);

    // The first eight slots trace one sine cycle in sevenths, in single precision; the rest
    // wait inactive in the middle.
    for (int k = 0; k < 16; ++k)
    {
        // q only matters while k is 0 to 7: the idle slots use neither their x nor their y from
        // it.
        const float q = static_cast<float>(k) / 7.0f;
        const float x = k < 8 ? q : 0.5f;
        // Worked example: k = 2 gives q ≈ 0.2857, so x ≈ 0.2857 and y = sin(1.795) ≈ 0.975. At k =
        // 7, q is 1, so x is 1 and y is near zero.
        const float y = k <= 7 ? std::sin(q * 6.2831855f) : 0.0f;

        const auto point = [n, k](const char* suffix) { return ParamIdBuilder::lfoPoint(n, k, suffix); };
        const juce::String pointName = lfoName + " Pt " + juce::String(k);
        b.add(point(LfoPointField::x), pointName + " X", amount, x);
        b.add(point(LfoPointField::y), pointName + " Y", bipolar, y);
        b.add(point(LfoPointField::curve), pointName + " Curve", bipolar, 0.0f);
        // A slot is active only for k 0 to 7, the same slots that trace the cycle.
        b.add(point(LfoPointField::active), pointName + " Active", onOff, k < 8);
    }

    const auto env = [n](const char* suffix) { return ParamIdBuilder::env(n, suffix); };
    const juce::String envName = "Env " + juce::String(n);
    // The default envelope has a 10 ms attack, 200 ms decay, sustain 0.7 and 300 ms release, and
    // does not loop.
    b.add(env(EnvField::attack), envName + " Attack", envelopeTime, 0.01f);
    b.add(env(EnvField::decay), envName + " Decay", envelopeTime, 0.2f);
    b.add(env(EnvField::sustain), envName + " Sustain", amount, 0.7f);
    b.add(env(EnvField::release), envName + " Release", envelopeTime, 0.3f);
    b.add(env(EnvField::loop), envName + " Loop", onOff, false);
}

void addStep(LayoutBuilder& b, int i)
{
    // Step i's IDs are "s", then i, then the field, so step 7's gate is s7_gate. Display names
    // count from "Step 0".
    const auto step = [i](const char* suffix) { return ParamIdBuilder::step(i, suffix); };
    const juce::String name = "Step " + juce::String(i);
    b.add(step(StepField::noteClass), name + " Tone", pitchClass, 0);
    b.add(step(StepField::octave), name + " Octave", octaveShift, 0);
    // Gates start on for even steps (0, 2, 4 up to 62) and off for odd ones.
    b.add(step(StepField::gate), name + " Gate", onOff, i % 2 == 0);
    b.add(step(StepField::accent), name + " Accent", onOff, false);
    b.add(step(StepField::slide), name + " Slide", onOff, false);
    b.add(step(StepField::tie), name + " Tie", onOff, false);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout QuarvoAudioProcessor::createParameterLayout()
{
    // Shared by every call; built once.
    static const juce::StringArray routeChoices = toStringArray(ChoiceLists::routes);
    static const juce::StringArray latencyRateChoices = toStringArray(ChoiceLists::syncRates);

    Params params;
    // Reserves RawParameterValues::numSlots entries up front. push_back still grows the vector if
    // more parameters are added than that.
    params.reserve(RawParameterValues::numSlots);
    LayoutBuilder builder { params };

    // The order of these calls is the host's parameter order: fixed parameters, then LFO and
    // envelope 0, then 1, then steps 0 to 63.
    addFixedParameters(builder, routeChoices, latencyRateChoices);
    for (int n = 0; n < 2; ++n)
        addLfoAndEnvelope(builder, n);
    for (int i = 0; i < 64; ++i)
        addStep(builder, i);

    // The layout receives the parameters in the vector's order.
    return { params.begin(), params.end() };
}
