#pragma once

#include "engine/OnePoleSkip.h"

#include <cstdint>

// Four-stage diode-ladder low-pass for one channel: tanh stages, saturating resonance feedback
// scaled down as the cutoff rises, a smoothed cutoff with a slow random drift of up to 3 %, and
// an asymmetric output saturation. The voice writes targetCutoff (20..18000 Hz) and resonance
// (0..1) before each sample. Filters that share rngState drift in step.
struct DiodeLadderFilter
{
    float stage[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    float resonance = 0.0f;
    float targetCutoff = 1000.0f;
    float cutoff = 1000.0f; // smoothed towards targetCutoff
    float cutoffCoef = 0.1f;
    uint32_t rngState = 0x9E3779B9u;
    float driftTarget = 0.0f;
    float drift = 0.0f;
    float driftCoef = 0.01f;
    int32_t driftCounter = 0;
    int32_t driftPeriod = 2048;

    // Derived from resonance and refreshed only when it changes, in the order of
    // DiodeLadderKernel::ResonanceTerms. Not part of the filter's state.
    float termsResonance = -1.0f;
    float resonanceTerms[8] = { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f };

    // The silent stretches' decay factors of the cutoff and the drift smoothing, remembered with
    // their coefficient and length. Not part of the filter's state either.
    OnePoleSkip::DecayMemo cutoffDecay, driftDecay;

    // Sets the rate and its coefficients, clears the stages, drift and drift counter and puts
    // the smoothed cutoff at its target. rngState, driftTarget, resonance and targetCutoff stay.
    void prepare(double newSampleRate) noexcept;
    double sampleRate() const noexcept { return rate; }

    // Everything as in a new filter prepared for the present rate: what it filtered before, and
    // how long it has drifted, leave no trace.
    void startAfresh() noexcept;

    // The drift as in a new filter (its generator, target, smoothing and count), the rest as it is.
    void restartDrift() noexcept;

    // Filters one sample.
    float processSample(float input) noexcept;

    // Advances the cutoff smoothing and the drift by one sample and returns the effective
    // cutoff in Hz. processSample does this itself; the bank works the same law out for its four
    // filters at once.
    float advanceCutoff() noexcept;

    // The drift's part of advanceCutoff: count down, draw a new target when due, smooth.
    void advanceDrift() noexcept;

    // The drift generator's next target in -1..1.
    static float nextDriftTarget(uint32_t& state) noexcept;

    void refreshResonanceTerms() noexcept;

    // For a silent stretch (stages at rest and input 0, so the ladder itself stands still):
    // moves the cutoff smoothing along the given targets and leaves targetCutoff at the last.
    void skipCutoff(int samples, const OnePoleSkip::Ramp& targets) noexcept;

    // Moves the drift on over that many samples: the same draws at the same samples, the
    // smoothing between them in closed form.
    void skipDrift(int samples) noexcept;

    // True when the two filters' drift moves identically.
    bool driftsLike(const DiodeLadderFilter& other) const noexcept
    {
        return rngState == other.rngState && driftTarget == other.driftTarget && drift == other.drift
               && driftCoef == other.driftCoef && driftCounter == other.driftCounter
               && driftPeriod == other.driftPeriod;
    }

    // Highest cutoff the ladder runs at for a rate: 18 kHz, lowered at low rates to keep the
    // stage update stable.
    static float maxCutoffFor(double rate) noexcept;

private:
    double rate = 44100.0;
};

inline float DiodeLadderFilter::maxCutoffFor(double rate) noexcept
{
    // Above about 0.65 x the rate the stage update turns unstable; 0.45 leaves a margin and
    // keeps 18 kHz from 40 kHz up.
    const float limit = 0.45f * static_cast<float>(rate);
    return limit < 18000.0f ? limit : 18000.0f;
}

inline float DiodeLadderFilter::nextDriftTarget(uint32_t& state) noexcept
{
    state = state * 1664525u + 1013904223u;
    return 2.0f * (static_cast<float>(state >> 8) * (1.0f / 16777216.0f) - 0.5f);
}

inline void DiodeLadderFilter::advanceDrift() noexcept
{
    if (driftCounter-- < 2)
    {
        driftCounter = driftPeriod;
        driftTarget = nextDriftTarget(rngState);
    }
    drift += (driftTarget - drift) * driftCoef;
}

inline float DiodeLadderFilter::advanceCutoff() noexcept
{
    cutoff += (targetCutoff - cutoff) * cutoffCoef;
    advanceDrift();

    float fc = cutoff * (1.0f + 0.03f * drift);
    fc = fc < 20.0f ? 20.0f : fc;
    // The upper limit comes second so that it holds even at absurdly low rates.
    const float limit = maxCutoffFor(rate);
    return fc < limit ? fc : limit;
}
