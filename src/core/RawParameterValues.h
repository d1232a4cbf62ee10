#pragma once

#include "core/ParamIDs.h"

#include <juce_core/juce_core.h>

#include <atomic>

// One cached pointer per parameter to the plain value the parameter tree keeps, so the audio
// thread reads every parameter without a lookup or a lock. Filled once at construction.
struct RawParameterValues
{
    using Ptr = std::atomic<float>*;

    Ptr waveform = nullptr, tune = nullptr, decay = nullptr, accent = nullptr, volume = nullptr,
        slideTime = nullptr, limiterThreshold = nullptr, useFlats = nullptr, phase = nullptr,
        osc2Enabled = nullptr, osc2Waveform = nullptr, osc2Level = nullptr, osc2Detune = nullptr,
        osc2Phase = nullptr, osc1Level = nullptr, osc1Pan = nullptr, osc2Pan = nullptr, osc1Enabled = nullptr,
        osc1Detune = nullptr;

    Ptr osc1Latency = nullptr, osc1LatencySync = nullptr, osc1LatencyRate = nullptr,
        osc1LatencyTriplet = nullptr, osc2Latency = nullptr, osc2LatencySync = nullptr,
        osc2LatencyRate = nullptr, osc2LatencyTriplet = nullptr;

    Ptr osc1Decay = nullptr, osc2Decay = nullptr;

    Ptr subEnabled = nullptr, subWaveform = nullptr, subLevel = nullptr, subOctave = nullptr,
        subPan = nullptr, subDecay = nullptr, subLocked = nullptr;

    Ptr filterACutoff = nullptr, filterAResonance = nullptr, filterAEnvMod = nullptr, filterADecay = nullptr,
        filterADrive = nullptr, filterBCutoff = nullptr, filterBResonance = nullptr, filterBEnvMod = nullptr,
        filterBDecay = nullptr, filterBDrive = nullptr;

    Ptr osc1Route = nullptr, osc2Route = nullptr, subRoute = nullptr, filterLocked = nullptr;

    Ptr osc1Locked = nullptr, osc2Locked = nullptr, masterLocked = nullptr, modLocked = nullptr,
        limiterLocked = nullptr, seqLocked = nullptr;

    Ptr keyOverrideEnabled = nullptr, keyOverrideRoot = nullptr, keyOverrideScale = nullptr;

    Ptr modRouteTarget[4] {}, modRouteDepth[4] {};

    Ptr seqRun = nullptr, seqSync = nullptr, seqRate = nullptr, seqBpm = nullptr, swing = nullptr,
        patternLength = nullptr;

    Ptr lfoWaveform[2] {}, lfoSync[2] {}, lfoRetrigger[2] {}, lfoRateHz[2] {}, lfoSyncRate[2] {},
        lfoTriplet[2] {};

    Ptr lfoPtX[2][16] {}, lfoPtY[2][16] {}, lfoPtCurve[2][16] {}, lfoPtActive[2][16] {};

    Ptr envAttack[2] {}, envDecay[2] {}, envSustain[2] {}, envRelease[2] {}, envLoop[2] {};

    Ptr stepNoteClass[64] {}, stepOctave[64] {}, stepGate[64] {}, stepAccent[64] {}, stepSlide[64] {},
        stepTie[64] {};

    static constexpr int numPointers = 607;

    // Calls slot(id, pointerReference) for every pointer, in declaration order.
    template <typename Fn>
    void forEachSlot(Fn&& slot);
};

template <typename Fn>
void RawParameterValues::forEachSlot(Fn&& slot)
{
    slot(ParamIDs::waveform, waveform);
    slot(ParamIDs::tune, tune);
    slot(ParamIDs::decay, decay);
    slot(ParamIDs::accent, accent);
    slot(ParamIDs::volume, volume);
    slot(ParamIDs::slideTime, slideTime);
    slot(ParamIDs::limiterThreshold, limiterThreshold);
    slot(ParamIDs::useFlats, useFlats);
    slot(ParamIDs::phase, phase);
    slot(ParamIDs::osc2Enabled, osc2Enabled);
    slot(ParamIDs::osc2Waveform, osc2Waveform);
    slot(ParamIDs::osc2Level, osc2Level);
    slot(ParamIDs::osc2Detune, osc2Detune);
    slot(ParamIDs::osc2Phase, osc2Phase);
    slot(ParamIDs::osc1Level, osc1Level);
    slot(ParamIDs::osc1Pan, osc1Pan);
    slot(ParamIDs::osc2Pan, osc2Pan);
    slot(ParamIDs::osc1Enabled, osc1Enabled);
    slot(ParamIDs::osc1Detune, osc1Detune);

    slot(ParamIDs::osc1Latency, osc1Latency);
    slot(ParamIDs::osc1LatencySync, osc1LatencySync);
    slot(ParamIDs::osc1LatencyRate, osc1LatencyRate);
    slot(ParamIDs::osc1LatencyTriplet, osc1LatencyTriplet);
    slot(ParamIDs::osc2Latency, osc2Latency);
    slot(ParamIDs::osc2LatencySync, osc2LatencySync);
    slot(ParamIDs::osc2LatencyRate, osc2LatencyRate);
    slot(ParamIDs::osc2LatencyTriplet, osc2LatencyTriplet);

    slot(ParamIDs::osc1Decay, osc1Decay);
    slot(ParamIDs::osc2Decay, osc2Decay);

    slot(ParamIDs::subEnabled, subEnabled);
    slot(ParamIDs::subWaveform, subWaveform);
    slot(ParamIDs::subLevel, subLevel);
    slot(ParamIDs::subOctave, subOctave);
    slot(ParamIDs::subPan, subPan);
    slot(ParamIDs::subDecay, subDecay);
    slot(ParamIDs::subLocked, subLocked);

    slot(ParamIDs::filterACutoff, filterACutoff);
    slot(ParamIDs::filterAResonance, filterAResonance);
    slot(ParamIDs::filterAEnvMod, filterAEnvMod);
    slot(ParamIDs::filterADecay, filterADecay);
    slot(ParamIDs::filterADrive, filterADrive);
    slot(ParamIDs::filterBCutoff, filterBCutoff);
    slot(ParamIDs::filterBResonance, filterBResonance);
    slot(ParamIDs::filterBEnvMod, filterBEnvMod);
    slot(ParamIDs::filterBDecay, filterBDecay);
    slot(ParamIDs::filterBDrive, filterBDrive);

    slot(ParamIDs::osc1Route, osc1Route);
    slot(ParamIDs::osc2Route, osc2Route);
    slot(ParamIDs::subRoute, subRoute);
    slot(ParamIDs::filterLocked, filterLocked);

    slot(ParamIDs::osc1Locked, osc1Locked);
    slot(ParamIDs::osc2Locked, osc2Locked);
    slot(ParamIDs::masterLocked, masterLocked);
    slot(ParamIDs::modLocked, modLocked);
    slot(ParamIDs::limiterLocked, limiterLocked);
    slot(ParamIDs::seqLocked, seqLocked);

    slot(ParamIDs::keyOverrideEnabled, keyOverrideEnabled);
    slot(ParamIDs::keyOverrideRoot, keyOverrideRoot);
    slot(ParamIDs::keyOverrideScale, keyOverrideScale);

    for (int r = 0; r < 4; ++r)
        slot(ParamIdBuilder::modRouteTarget(r), modRouteTarget[r]);
    for (int r = 0; r < 4; ++r)
        slot(ParamIdBuilder::modRouteDepth(r), modRouteDepth[r]);

    slot(ParamIDs::seqRun, seqRun);
    slot(ParamIDs::seqSync, seqSync);
    slot(ParamIDs::seqRate, seqRate);
    slot(ParamIDs::seqBpm, seqBpm);
    slot(ParamIDs::swing, swing);
    slot(ParamIDs::patternLength, patternLength);

    const auto perLfo = [&slot](const char* suffix, Ptr(&ptrs)[2]) {
        for (int n = 0; n < 2; ++n)
            slot(ParamIdBuilder::lfo(n, suffix), ptrs[n]);
    };
    perLfo(LfoField::waveform, lfoWaveform);
    perLfo(LfoField::sync, lfoSync);
    perLfo(LfoField::retrigger, lfoRetrigger);
    perLfo(LfoField::rateHz, lfoRateHz);
    perLfo(LfoField::syncRate, lfoSyncRate);
    perLfo(LfoField::triplet, lfoTriplet);

    const auto perPoint = [&slot](const char* suffix, Ptr(&ptrs)[2][16]) {
        for (int n = 0; n < 2; ++n)
            for (int k = 0; k < 16; ++k)
                slot(ParamIdBuilder::lfoPoint(n, k, suffix), ptrs[n][k]);
    };
    perPoint(LfoPointField::x, lfoPtX);
    perPoint(LfoPointField::y, lfoPtY);
    perPoint(LfoPointField::curve, lfoPtCurve);
    perPoint(LfoPointField::active, lfoPtActive);

    const auto perEnv = [&slot](const char* suffix, Ptr(&ptrs)[2]) {
        for (int n = 0; n < 2; ++n)
            slot(ParamIdBuilder::env(n, suffix), ptrs[n]);
    };
    perEnv(EnvField::attack, envAttack);
    perEnv(EnvField::decay, envDecay);
    perEnv(EnvField::sustain, envSustain);
    perEnv(EnvField::release, envRelease);
    perEnv(EnvField::loop, envLoop);

    const auto perStep = [&slot](const char* suffix, Ptr(&ptrs)[64]) {
        for (int i = 0; i < 64; ++i)
            slot(ParamIdBuilder::step(i, suffix), ptrs[i]);
    };
    perStep(StepField::noteClass, stepNoteClass);
    perStep(StepField::octave, stepOctave);
    perStep(StepField::gate, stepGate);
    perStep(StepField::accent, stepAccent);
    perStep(StepField::slide, stepSlide);
    perStep(StepField::tie, stepTie);
}
