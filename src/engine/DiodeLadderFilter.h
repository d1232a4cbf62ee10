#pragma once

#include <cstdint>

// Four-stage diode-ladder low-pass for one channel: tanh stages, saturating resonance feedback
// scaled down as the cutoff rises, a smoothed cutoff with a slow random drift of up to 3 %, and
// an asymmetric output saturation. The voice writes targetCutoff (20..18000 Hz) and resonance
// (0..1) before each sample. Filters that share rngState drift in step.
struct DiodeLadderFilter
{
    double sampleRate = 44100.0;
    float stage[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    float stageGain = 0.1f;      // G = g / (1 + g) of the last sample
    float feedback = 0.0f;       // k of the last sample
    float resonance = 0.0f;
    float inputGain = 1.0f;      // of the last sample
    float targetCutoff = 1000.0f;
    float cutoff = 1000.0f;      // smoothed towards targetCutoff
    float cutoffCoef = 0.1f;
    uint32_t rngState = 0x9E3779B9u;
    float driftTarget = 0.0f;
    float drift = 0.0f;
    float driftCoef = 0.01f;
    int32_t driftCounter = 0;
    int32_t driftPeriod = 2048;

    // Sets the rate and its coefficients, clears the stages, drift and drift counter and puts
    // the smoothed cutoff at its target. rngState, driftTarget, resonance and targetCutoff stay.
    void prepare(double newSampleRate) noexcept;

    // Filters one sample.
    float processSample(float input) noexcept;

    // Highest cutoff the ladder runs at for a rate: 18 kHz, lowered at low rates to keep the
    // stage update stable.
    static float maxCutoffFor(double rate) noexcept;
};
