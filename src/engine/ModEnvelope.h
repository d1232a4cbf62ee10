#pragma once

#include <array>
#include <cmath>
#include <cstddef>

// A looping ADSR modulation envelope. The block processing copies the settings
// into the public fields each block and steps both envelopes through the block with
// stepModEnvelopes; stage and value carry over from block to block.
struct ModEnvelope
{
    enum Stage
    {
        idle = 0,
        attackStage = 1,
        decayStage = 2,
        sustainStage = 3,
        releaseStage = 4
    };

    // One-pole coefficients of the three segments for the present times and rate.
    struct Rates
    {
        float attack, decay, release;
    };

    void stepOnce() noexcept { stepOnce(rates()); }

    // The same step with the coefficients worked out beforehand: a block steps each envelope
    // once per sample with unchanged settings, so one set of exponentials serves it.
    void stepOnce(const Rates& coefficients) noexcept;

    Rates rates() const noexcept;

    // True when steps change nothing until the next note start or end: held at sustain, idle
    // without loop, or an unknown stage.
    bool atRest() const noexcept;

    // Note start: attack from the current level, looping or not.
    void noteStart() noexcept;
    // Note end: release, unless the envelope loops.
    void noteEnd() noexcept;
    // Idle at 0, as a fresh envelope stands.
    void silence() noexcept
    {
        stage = idle;
        value = 0.0f;
    }

    int stage = idle;
    double sampleRate = 44100.0;
    float attack = 0.01f;
    float decay = 0.2f;
    float sustain = 0.7f;
    float release = 0.3f;
    float value = 0.0f;
    bool loop = false;
};

inline void ModEnvelope::stepOnce(const Rates& coefficients) noexcept
{
    switch (stage)
    {
        case idle:
            // A looping envelope starts by itself; the level moves from the next step.
            if (loop)
                stage = attackStage;
            break;

        case attackStage:
            value = (1.0f - value) * coefficients.attack + value;
            if (value > 0.999f)
            {
                value = 1.0f;
                stage = decayStage;
            }
            break;

        case decayStage:
            value = (sustain - value) * coefficients.decay + value;
            if (std::abs(value - sustain) < 0.001f)
            {
                value = sustain;
                // Looping, the sustain level is only the turning point.
                stage = loop ? releaseStage : sustainStage;
            }
            break;

        case releaseStage:
            value = (0.0f - value) * coefficients.release + value;
            if (value < 0.001f)
            {
                value = 0.0f;
                stage = loop ? attackStage : idle;
            }
            break;

        default:
            break;
    }
}

// Steps each of the envelopes count times, exactly as count calls of stepOnce each would. The
// envelopes' steps do not depend on one another, so they are interleaved sample by sample.
template <std::size_t N>
void stepModEnvelopes(std::array<ModEnvelope, N>& envelopes, int count) noexcept
{
    bool running = false;
    for (const auto& envelope : envelopes)
        running = running || !envelope.atRest();
    if (!running)
        return;
    std::array<ModEnvelope::Rates, N> rates {};
    for (std::size_t n = 0; n < N; ++n)
        rates[n] = envelopes[n].rates();
    // Stepped as local copies, so that their levels stay in registers from step to step.
    std::array<ModEnvelope, N> local = envelopes;
    for (int i = 0; i < count; ++i)
        for (std::size_t n = 0; n < N; ++n)
            local[n].stepOnce(rates[n]);
    envelopes = local;
}
