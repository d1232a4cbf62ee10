/*
 * Runs one filter's per-sample ladder step and the ways its state is reset or moved on without
 * filtering. prepare derives the coefficients from the rate: cutoff smoothing over 4 ms, drift
 * smoothing over 50 ms and a drift period of 35 ms. processSample advances cutoff and drift,
 * refreshes the resonance terms only on a change, then hands the stages to
 * DiodeLadderKernel::step. skipCutoff and skipDrift move silent stretches on through OnePoleSkip,
 * with drift draws at the samples advanceDrift would use.
 */
#include "engine/DiodeLadderFilter.h"

#include "engine/DiodeLadderKernel.h"

#include <cmath>

void DiodeLadderFilter::prepare(double newSampleRate) noexcept
{
    rate = newSampleRate;
    const auto sr = static_cast<float>(newSampleRate);
    // Example: at 48 kHz, c = 1 - exp(-1 / 192) ≈ 0.0052 per sample.
    cutoffCoef = 1.0f - std::exp(-1.0f / (0.004f * sr));
    const auto period = static_cast<int32_t>(0.035 * newSampleRate);
    // At 48 kHz the period is 1680 samples. Below about 28.6 Hz it would be 0; it is raised to 1
    // so the counter always reloads to a positive count.
    driftPeriod = period < 2 ? 1 : period;
    driftCoef = 1.0f - std::exp(-1.0f / (0.05f * sr));
    for (auto& s : stage)
        s = 0.0f;
    // The smoothed cutoff jumps to its target, so there is no glide right after prepare.
    cutoff = targetCutoff;
    drift = 0.0f;
    driftCounter = 0;
}

void DiodeLadderFilter::startAfresh() noexcept
{
    // The rate is saved because the default filter assigned next carries 44100.
    const double r = rate;
    *this = DiodeLadderFilter {};
    prepare(r);
}

void DiodeLadderFilter::restartDrift() noexcept
{
    const DiodeLadderFilter fresh;
    rngState = fresh.rngState;
    driftTarget = fresh.driftTarget;
    drift = fresh.drift;
    driftCounter = fresh.driftCounter;
}

void DiodeLadderFilter::skipCutoff(int samples, const OnePoleSkip::Ramp& targets) noexcept
{
    if (samples <= 0)
        return;
    // The cutoffDecay memo lets a repeated coefficient and length reuse its decay factor.
    cutoff = static_cast<float>(OnePoleSkip::along(cutoff, cutoffCoef, targets, samples, &cutoffDecay));
    targetCutoff = static_cast<float>(targets.inputAt(samples));
}

void DiodeLadderFilter::skipDrift(int samples) noexcept
{
    const auto smooth = [this](int steps) {
        drift = static_cast<float>(OnePoleSkip::towards(drift, driftTarget, driftCoef, steps, &driftDecay));
    };
    while (samples > 0)
    {
        // advanceCutoff draws on the sample at which the counter, before it counts down, is below 2.
        const int beforeDraw = driftCounter < 2 ? 0 : driftCounter - 1;
        // No draw falls in the stretch. Example: counter 5 and 3 samples leave it at 2, as three
        // advanceDrift calls would.
        if (beforeDraw >= samples)
        {
            smooth(samples);
            driftCounter -= samples;
            return;
        }
        smooth(beforeDraw);
        samples -= beforeDraw;
        // After beforeDraw countdowns the counter stands at 1, so the next advanceDrift draws and
        // reloads it to driftPeriod.
        driftCounter = 1;
        // The drawing sample itself, as advanceCutoff steps it.
        advanceDrift();
        --samples;
    }
}

void DiodeLadderFilter::refreshResonanceTerms() noexcept
{
    const auto terms = DiodeLadderKernel::termsFor(resonance);
    resonanceTerms[0] = terms.inputGain;
    resonanceTerms[1] = terms.feedbackBias;
    resonanceTerms[2] = terms.outputBiasTanh;
    resonanceTerms[3] = terms.outputLevel;
    resonanceTerms[4] = terms.stageBias;
    resonanceTerms[5] = terms.stageBiasP;
    resonanceTerms[6] = terms.stageBiasQ;
    resonanceTerms[7] = terms.outputGain;
    // termsResonance starts at -1, outside 0..1, so the first sample always computes the terms.
    termsResonance = resonance;
}

float DiodeLadderFilter::processSample(float input) noexcept
{
    using namespace DiodeLadderKernel;

    // The cutoff and drift advance before the resonance check, in the same order as in the bank.
    const float fc = advanceCutoff();
    if (resonance != termsResonance)
        refreshResonanceTerms();

    Lanes<float> lanes { stage[0], stage[1], stage[2], stage[3] };
    const ResonanceTerms<float> terms { resonanceTerms[0], resonanceTerms[1], resonanceTerms[2],
                                        resonanceTerms[3], resonanceTerms[4], resonanceTerms[5],
                                        resonanceTerms[6], resonanceTerms[7] };
    // The stages are worked in a local Lanes copy and written back afterwards.
    const float y = step(lanes, input, fc, resonance, static_cast<float>(rate), terms);

    stage[0] = lanes.s1;
    stage[1] = lanes.s2;
    stage[2] = lanes.s3;
    stage[3] = lanes.s4;
    return y;
}
