#pragma once

#include "engine/DiodeLadderKernel.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

// A looping ADSR modulation envelope. The block processing copies the settings into the public
// fields each block and steps both envelopes over each interval of the modulation grid with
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

    // The same, worked out again only when the times or the rate changed since the last call: a
    // block driver steps the envelopes at every grid point with settings that seldom change.
    const Rates& currentRates() noexcept
    {
        if (!(ratesFor.sampleRate == sampleRate && ratesFor.attack == attack && ratesFor.decay == decay
              && ratesFor.release == release))
            ratesFor = { sampleRate, attack, decay, release, rates() };
        return ratesFor.rates;
    }

    // True when steps change nothing until the next note start or end: held at sustain, idle
    // without loop, or an unknown stage.
    bool atRest() const noexcept;

    // What a step does in the present stage, as one law for every stage: value = (target - value)
    // x coefficient + value, and the stage ends after a step that leaves a x value + b x
    // |value - s| above `limit` (the stage's own end test, exactly: attack value > 0.999, decay
    // |value - sustain| < 0.001, release value < 0.001). A stage that does not move heads for its
    // own level with coefficient 0 and never ends. Not for a looping envelope's start from idle,
    // which changes the stage alone.
    struct Segment
    {
        bool moves = false;
        float target = 0.0f, coefficient = 0.0f;
        float a = 0.0f, b = 0.0f, s = 0.0f, limit = std::numeric_limits<float>::infinity();

        float step(float v) const noexcept { return (target - v) * coefficient + v; }
        bool ends(float v) const noexcept { return a * v + b * std::abs(v - s) > limit; }
    };
    Segment segment(const Rates& coefficients) const noexcept;

    // Whether the next step is a looping envelope's start from idle.
    bool startsByItself() const noexcept { return stage == idle && loop; }

    // What a step that ended the present stage sets: the level it ends at and the next stage.
    void endStage() noexcept;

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

private:
    // The times and rate the remembered coefficients are for.
    struct RatesFor
    {
        double sampleRate = std::numeric_limits<double>::quiet_NaN();
        float attack = 0.0f, decay = 0.0f, release = 0.0f;
        Rates rates {};
    };
    RatesFor ratesFor;
};

inline void ModEnvelope::stepOnce(const Rates& coefficients) noexcept
{
    if (startsByItself())
    {
        // A looping envelope starts by itself; the level moves from the next step.
        stage = attackStage;
        return;
    }
    const Segment law = segment(coefficients);
    if (!law.moves)
        return;
    value = law.step(value);
    if (law.ends(value))
        endStage();
}

inline ModEnvelope::Segment ModEnvelope::segment(const Rates& coefficients) const noexcept
{
    constexpr float near = 0.001f;
    switch (stage)
    {
        case attackStage:
            return { true, 1.0f, coefficients.attack, 1.0f, 0.0f, 0.0f, 0.999f };
        case decayStage:
            return { true, sustain, coefficients.decay, 0.0f, -1.0f, sustain, -near };
        case releaseStage:
            return { true, 0.0f, coefficients.release, -1.0f, 0.0f, 0.0f, -near };
        default:
        {
            Segment still;
            still.target = value;
            return still;
        }
    }
}

inline void ModEnvelope::endStage() noexcept
{
    switch (stage)
    {
        case attackStage:
            value = 1.0f;
            stage = decayStage;
            break;
        case decayStage:
            value = sustain;
            // Looping, the sustain level is only the turning point.
            stage = loop ? releaseStage : sustainStage;
            break;
        case releaseStage:
            value = 0.0f;
            stage = loop ? attackStage : idle;
            break;
        default:
            break;
    }
}

// Steps each of the envelopes count times, exactly as count calls of stepOnce each would. Between
// the steps that end a stage every envelope follows one law (ModEnvelope::Segment), so up to four
// are stepped side by side in the lanes of one vector, sample by sample, in a loop that looks at
// no stage until one ends: each lane's operations are the scalar ones, in the same order.
template <std::size_t N>
void stepModEnvelopes(std::array<ModEnvelope, N>& envelopes, int count) noexcept
{
    static_assert(N <= 4, "one lane per envelope");
    using DiodeLadderKernel::Float4;
    bool running = false;
    for (const auto& envelope : envelopes)
        running = running || !envelope.atRest();
    if (!running)
        return;
    std::array<ModEnvelope::Rates, N> rates {};
    for (std::size_t n = 0; n < N; ++n)
        rates[n] = envelopes[n].currentRates();
    std::array<ModEnvelope, N> local = envelopes;
    for (int i = 0; i < count;)
    {
        bool starting = false;
        for (const auto& envelope : local)
            starting = starting || envelope.startsByItself();
        if (starting)
        {
            for (std::size_t n = 0; n < N; ++n)
                local[n].stepOnce(rates[n]);
            ++i;
            continue;
        }
        // Unused lanes stand still at 0 and never end.
        const float never = std::numeric_limits<float>::infinity();
        Float4 target {}, coefficient {}, a {}, b {}, s {}, limit { never, never, never, never }, v {};
        for (std::size_t n = 0; n < N; ++n)
        {
            const auto law = local[n].segment(rates[n]);
            target[n] = law.target;
            coefficient[n] = law.coefficient;
            a[n] = law.a;
            b[n] = law.b;
            s[n] = law.s;
            limit[n] = law.limit;
            v[n] = local[n].value;
        }
        bool ended = false;
        while (i < count && !ended)
        {
            v = (target - v) * coefficient + v;
            ++i;
            ended = DiodeLadderKernel::anyLane(a * v + b * DiodeLadderKernel::absOf(v - s) > limit);
        }
        for (std::size_t n = 0; n < N; ++n)
        {
            local[n].value = v[n];
            if (local[n].segment(rates[n]).ends(v[n]))
                local[n].endStage();
        }
    }
    envelopes = local;
}
