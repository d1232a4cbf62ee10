#pragma once

#include "core/ParamIDs.h"
#include "engine/RawParameter.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <iterator>

namespace juce
{
class AudioProcessorValueTreeState;
}

// The fixed parameters, each named once: RawParameterValues gets a pointer member of each name,
// bound to the parameter whose ID is ParamIDs::<name>.
// clang-format off
#define ZELKOR_FIXED_PARAMETERS(X)                                                                 \
    X(waveform) X(tune) X(decay) X(accent) X(volume) X(slideTime) X(limiterThreshold) X(useFlats)  \
    X(phase) X(osc2Enabled) X(osc2Waveform) X(osc2Level) X(osc2Detune) X(osc2Phase) X(osc1Level)   \
    X(osc1Pan) X(osc2Pan) X(osc1Enabled) X(osc1Detune)                                             \
    X(osc1Latency) X(osc1LatencySync) X(osc1LatencyRate) X(osc1LatencyTriplet)                     \
    X(osc2Latency) X(osc2LatencySync) X(osc2LatencyRate) X(osc2LatencyTriplet)                     \
    X(osc1Decay) X(osc2Decay)                                                                      \
    X(subEnabled) X(subWaveform) X(subLevel) X(subOctave) X(subPan) X(subDecay) X(subLocked)       \
    X(filterACutoff) X(filterAResonance) X(filterAEnvMod) X(filterADecay) X(filterADrive)          \
    X(filterBCutoff) X(filterBResonance) X(filterBEnvMod) X(filterBDecay) X(filterBDrive)          \
    X(osc1Route) X(osc2Route) X(subRoute) X(filterLocked)                                          \
    X(osc1Locked) X(osc2Locked) X(masterLocked) X(modLocked) X(limiterLocked) X(seqLocked)         \
    X(keyOverrideEnabled) X(keyOverrideRoot) X(keyOverrideScale)                                   \
    X(seqRun) X(seqSync) X(seqRate) X(seqBpm) X(swing) X(patternLength)
// clang-format on

// One cached pointer per parameter to the plain value the parameter tree keeps, with the
// parameter's default, so the audio thread reads every parameter without a lookup or a lock and
// never takes a non-finite value (RawParameter::load). Filled once at construction.
struct RawParameterValues
{
    using Slot = RawParameter;

#define ZELKOR_DECLARE_SLOT(name) Slot name {};
    ZELKOR_FIXED_PARAMETERS(ZELKOR_DECLARE_SLOT)
#undef ZELKOR_DECLARE_SLOT

    Slot modRouteTarget[4] {}, modRouteDepth[4] {};

    Slot lfoWaveform[2] {}, lfoSync[2] {}, lfoRetrigger[2] {}, lfoRateHz[2] {}, lfoSyncRate[2] {},
        lfoTriplet[2] {};

    Slot lfoPtX[2][16] {}, lfoPtY[2][16] {}, lfoPtCurve[2][16] {}, lfoPtActive[2][16] {};

    Slot envAttack[2] {}, envDecay[2] {}, envSustain[2] {}, envRelease[2] {}, envLoop[2] {};

    Slot stepNoteClass[64] {}, stepOctave[64] {}, stepGate[64] {}, stepAccent[64] {}, stepSlide[64] {},
        stepTie[64] {};

    static constexpr int numSlots = 607;

    // Binds every slot to its parameter in the tree, which must hold them all.
    void bindTo(juce::AudioProcessorValueTreeState& parameters);

    // Calls slot(id, slotReference) for every slot: the fixed parameters in the list's
    // order, then the families.
    template <typename Fn>
    void forEachSlot(Fn&& slot);
};

// Every member is a slot, and numSlots counts them all.
static_assert(sizeof(RawParameterValues) == RawParameterValues::numSlots * sizeof(RawParameterValues::Slot));

template <typename Fn>
void RawParameterValues::forEachSlot(Fn&& slot)
{
#define ZELKOR_VISIT_SLOT(name) slot(ParamIDs::name, name);
    ZELKOR_FIXED_PARAMETERS(ZELKOR_VISIT_SLOT)
#undef ZELKOR_VISIT_SLOT

    for (int r = 0; r < 4; ++r)
        slot(ParamIdBuilder::modRouteTarget(r), modRouteTarget[r]);
    for (int r = 0; r < 4; ++r)
        slot(ParamIdBuilder::modRouteDepth(r), modRouteDepth[r]);

    // One field of an indexed family: the pointer at index i is bound to idOf(i, field).
    const auto perIndex = [&slot](juce::String (*idOf)(int, const char*), const char* field, auto& ptrs) {
        for (int i = 0; i < static_cast<int>(std::size(ptrs)); ++i)
            slot(idOf(i, field), ptrs[i]);
    };
    perIndex(ParamIdBuilder::lfo, LfoField::waveform, lfoWaveform);
    perIndex(ParamIdBuilder::lfo, LfoField::sync, lfoSync);
    perIndex(ParamIdBuilder::lfo, LfoField::retrigger, lfoRetrigger);
    perIndex(ParamIdBuilder::lfo, LfoField::rateHz, lfoRateHz);
    perIndex(ParamIdBuilder::lfo, LfoField::syncRate, lfoSyncRate);
    perIndex(ParamIdBuilder::lfo, LfoField::triplet, lfoTriplet);

    const auto perPoint = [&slot](const char* field, Slot(&ptrs)[2][16]) {
        for (int n = 0; n < 2; ++n)
            for (int k = 0; k < 16; ++k)
                slot(ParamIdBuilder::lfoPoint(n, k, field), ptrs[n][k]);
    };
    perPoint(LfoPointField::x, lfoPtX);
    perPoint(LfoPointField::y, lfoPtY);
    perPoint(LfoPointField::curve, lfoPtCurve);
    perPoint(LfoPointField::active, lfoPtActive);

    perIndex(ParamIdBuilder::env, EnvField::attack, envAttack);
    perIndex(ParamIdBuilder::env, EnvField::decay, envDecay);
    perIndex(ParamIdBuilder::env, EnvField::sustain, envSustain);
    perIndex(ParamIdBuilder::env, EnvField::release, envRelease);
    perIndex(ParamIdBuilder::env, EnvField::loop, envLoop);

    perIndex(ParamIdBuilder::step, StepField::noteClass, stepNoteClass);
    perIndex(ParamIdBuilder::step, StepField::octave, stepOctave);
    perIndex(ParamIdBuilder::step, StepField::gate, stepGate);
    perIndex(ParamIdBuilder::step, StepField::accent, stepAccent);
    perIndex(ParamIdBuilder::step, StepField::slide, stepSlide);
    perIndex(ParamIdBuilder::step, StepField::tie, stepTie);
}

#undef ZELKOR_FIXED_PARAMETERS
