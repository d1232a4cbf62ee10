#pragma once

#include "engine/DecayEnvelope.h"
#include "engine/DeferredWrites.h"
#include "engine/DiodeLadderFilter.h"
#include "engine/GridRamps.h"
#include "engine/LatencyLine.h"
#include "engine/Oscillator.h"
#include "engine/VoiceChainMemo.h"

#include <cstdint>

// The one monophonic voice. Plain data of the audio thread: the processor owns it by value,
// writes its settings where they change (at a block's start, and the modulated ones at the points
// of the modulation grid) and renders it in runs between note events, moving a silent voice over
// its silent stretches in one go.
struct Voice
{
    Oscillator osc1;
    Oscillator osc2;
    Oscillator sub; // its phase offset stays 0

    DiodeLadderFilter filterALeft;
    DiodeLadderFilter filterARight;
    DiodeLadderFilter filterBLeft;
    DiodeLadderFilter filterBRight;

    DecayEnvelope osc1Env;
    DecayEnvelope osc2Env;
    DecayEnvelope subEnv;
    DecayEnvelope filterAEnv;
    DecayEnvelope filterBEnv;
    DecayEnvelope ampEnv;

    LatencyLine osc1Delay;
    LatencyLine osc2Delay;

    bool osc2Enabled = false;
    float osc2Level = 0.5f;
    float osc2Detune = 0.0f;
    float osc2Pan = 0.0f;
    int32_t osc2Route = 1; // 1 filter A, 2 filter B, anything else dry

    float osc1Level = 1.0f;
    bool osc1Enabled = true;
    float osc1Detune = 0.0f;
    float osc1Pan = 0.0f;
    int32_t osc1Route = 1;

    bool subEnabled = false;
    float subLevel = 0.7f;
    int32_t subOctaveShift = -1;
    float subPan = 0.0f;
    int32_t subRoute = 1;

    float filterACutoff = 800.0f;
    float filterAResonance = 0.5f;
    float filterAEnvMod = 0.4f;
    float filterADriveGain = 1.0f;
    float filterBCutoff = 800.0f;
    float filterBResonance = 0.5f;
    float filterBEnvMod = 0.4f;
    float filterBDriveGain = 1.0f;

    float currentFreq = 0.0f;
    float targetFreq = 0.0f;
    float glideSamplesLeft = 0.0f;
    float glideSamplesTotal = 2646.0f;
    float accentAmount = 0.5f;
    bool accent = false;

    float lastOsc1Sample = 0.0f;
    float lastOsc2Sample = 0.0f;
    float lastSubSample = 0.0f;

    // The curves along which the grid moves the levels, the accent amount and the envelope amounts
    // (and the limiters' thresholds) from point to point; the settings above are the last point's.
    GridRamps gridRamps;

    // Delay-line writes of osc 1 and osc 2 put off while the voice was silent.
    DeferredWrites osc1Deferred;
    DeferredWrites osc2Deferred;

    // The chain's remembered pan gains, detune ratios and drive terms, kept from block to block
    // (a fresh memo each block would work them out again every block).
    VoiceChain::Memo chainMemo;

    // Sets the rate of every unit: the oscillators, filters, envelopes and delay lines (which it
    // allocates and empties: not real-time safe). Puts the glide at its 60 ms default and forgets
    // delay-line writes put off for the old lines. The note, phases and settings stay.
    void prepare(double newSampleRate);
    double sampleRate() const noexcept { return rate; }

    // Whether a note is heard: the main envelope has not come to rest since the last note.
    bool isSounding() const noexcept { return ampEnv.stage != DecayEnvelope::idle; }

    // Note operations of the note input.
    void startFresh(float frequency);
    void glideTo(float frequency);
    void release();
    void setAccent(bool accented) { accent = accented; }

    // Puts the voice where a new one prepared for the present rate stands: oscillators, filters
    // (their drift too), envelopes, glide and delay lines as new, nothing of an earlier note left
    // to be read back. The rates stay; the settings stay until the parameters are applied again.
    // Nothing allocates. For a host's reset, a prepare and the end of a bypass.
    void startAfresh() noexcept;

    // The four filters' drift as in a new voice, all else as it is: when the host's transport
    // starts, so that every take starts on the same drift.
    void restartDrift() noexcept;

    // A glide length that shrinks below what is left of a running glide would make the pull
    // negative and send the pitch off to infinity, so the samples left follow it down.
    void setGlideLength(float samples);

    // One step of the glide law (the chain steps it with glideStep, on local copies).
    void advanceGlide() noexcept { glideStep(currentFreq, targetFreq, glideSamplesLeft, glideSamplesTotal); }

    // The glide law on its own variables, for a chain that holds them in registers.
    static void glideStep(float& current, float target, float& samplesLeft, float samplesTotal) noexcept
    {
        if (samplesLeft > 0.0f)
        {
            current += (target - current) * (1.0f - samplesLeft / samplesTotal) * 0.15f;
            samplesLeft -= 1.0f;
        }
    }

private:
    double rate = 44100.0;
};
