#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Attack-decay envelope with a fast release and no sustain stage. Coefficients are one-pole
// factors c = 1 - exp(-1 / (t * sampleRate)); setTimes computes them from seconds.
struct DecayEnvelope
{
    enum Stage : int32_t
    {
        idle = 0,
        attack = 1,
        decay = 2,
        release = 3
    };

    int32_t stage = idle;
    float value = 0.0f;
    float attackCoef = 0.01f;
    float decayCoef = 0.001f;
    float releaseCoef = 0.001f;

    // Single-precision coefficient for a time in seconds at the given rate.
    static float coefficientFor(float seconds, float rate) noexcept
    {
        return 1.0f - std::exp(-1.0f / (seconds * rate));
    }

    // Sets the rate the times are counted at; the stage, level and coefficients stay.
    void prepare(double newSampleRate) noexcept
    {
        rate = newSampleRate;
        attackTime = decayTime = releaseTime = {};
    }
    double sampleRate() const noexcept { return rate; }

    // Sets the three coefficients from times in seconds (rate converted to float first). A time
    // set again unchanged keeps its coefficient without working out the exponential again: the
    // voice sets every envelope's times every block.
    void setTimes(float attackSeconds, float decaySeconds, float releaseSeconds) noexcept
    {
        const auto r = static_cast<float>(rate);
        attackCoef = attackTime.coefficient(attackSeconds, r);
        decayCoef = decayTime.coefficient(decaySeconds, r);
        releaseCoef = releaseTime.coefficient(releaseSeconds, r);
    }

    // Both keep the present level, so a restart or release continues from where it is.
    void enterAttack() noexcept { stage = attack; }
    void enterRelease() noexcept { stage = release; }

    // Advances one sample and returns the new level.
    float tick() noexcept;

private:
    // A coefficient remembered with the time it was worked out for.
    struct Remembered
    {
        float seconds = std::numeric_limits<float>::quiet_NaN();
        float coef = 0.0f;

        float coefficient(float newSeconds, float r) noexcept
        {
            if (!(newSeconds == seconds))
            {
                seconds = newSeconds;
                coef = coefficientFor(newSeconds, r);
            }
            return coef;
        }
    };

    double rate = 44100.0;
    Remembered attackTime, decayTime, releaseTime;
};

inline float DecayEnvelope::tick() noexcept
{
    switch (stage)
    {
        case attack:
            value += (1.0f - value) * attackCoef;
            if (value > 0.999f)
            {
                stage = decay;
                value = 1.0f;
            }
            break;
        case decay:
            value += (0.0f - value) * decayCoef;
            if (value < 0.001f)
            {
                stage = idle;
                value = 0.0f;
            }
            break;
        case release:
            value += (0.0f - value) * releaseCoef;
            if (value < 0.0005f)
            {
                stage = idle;
                value = 0.0f;
            }
            break;
        default:
            break;
    }
    return value;
}
