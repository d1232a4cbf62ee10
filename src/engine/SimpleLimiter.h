#pragma once

#include <cmath>

// Per-channel peak limiter: a gain that follows threshold / peak, falling with the attack
// coefficient and rising with the release coefficient. No look-ahead.
struct SimpleLimiter
{
    float threshold = 0.7f; // linear amplitude
    float attackCoef = 0.5f;
    float releaseCoef = 0.01f;
    float gain = 1.0f;

    // 1 ms attack, 150 ms release; resets the gain, keeps the threshold.
    void prepare(double sampleRate) noexcept
    {
        attackCoef = static_cast<float>(1.0 - std::exp(-1.0 / (0.001 * sampleRate)));
        releaseCoef = static_cast<float>(1.0 - std::exp(-1.0 / (0.15 * sampleRate)));
        gain = 1.0f;
    }

    void setThresholdDb(float decibels) noexcept { threshold = std::pow(10.0f, decibels / 20.0f); }

    // Returns the limited sample and updates the gain.
    float process(float input) noexcept;
};

inline float SimpleLimiter::process(float input) noexcept
{
    const float a = std::abs(input);
    const float target = a > threshold ? threshold / a : 1.0f;
    const float coef = gain <= target ? releaseCoef : attackCoef;
    gain += (target - gain) * coef;
    return input * gain;
}
