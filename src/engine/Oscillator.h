#pragma once

#include "engine/DoubleSine.h"

#include <cmath>
#include <cstdint>

// Phase-accumulator oscillator of the voice's three sources. The voice prepares it for a rate
// and writes the fields directly: frequency every sample, waveform and phaseOffset where they
// change, and phase = phaseOffset at a fresh note start.
struct Oscillator
{
    double phase = 0.0;       // 0 (inclusive) .. 1 (exclusive)
    float phaseOffset = 0.0f; // 0..1, where a fresh note start puts the phase
    float frequency = 110.0f; // Hz
    int32_t waveform = 0;     // 0 saw, 1 square, 2 sine, 3 triangle, anything else silence

    // Sets the rate; the phase and the settings stay.
    void prepare(double newSampleRate) noexcept { rate = newSampleRate; }
    double sampleRate() const noexcept { return rate; }

    // Returns the sample at the present phase, then advances the phase by one sample.
    float renderNextSample() noexcept { return renderWithIncrement(static_cast<double>(frequency) / rate); }

    // The same with the phase increment frequency / sampleRate given, for a caller that keeps it
    // while the frequency stays.
    float renderWithIncrement(double dt) noexcept;

    // Moves the phase on as that many renders would, at the present frequency, in one step:
    // the same phase up to the rounding of the per-sample sums.
    void advancePhase(int64_t samples) noexcept;

private:
    double rate = 44100.0;
};

inline void Oscillator::advancePhase(int64_t samples) noexcept
{
    const double dt = static_cast<double>(frequency) / rate;
    double next = phase + static_cast<double>(samples) * dt;
    if (next >= 1.0)
        next -= std::floor(next);
    phase = next;
}

__attribute__((always_inline)) inline float Oscillator::renderWithIncrement(double dt) noexcept
{
    const double p = phase;

    // Two-sample polyBLEP correction around the wrap of a phase t.
    const auto blep = [dt](double t) noexcept {
        if (t < dt)
        {
            const double x = t / dt;
            return 2.0 * x - x * x - 1.0;
        }
        if (t > 1.0 - dt)
        {
            const double x = (t - 1.0) / dt;
            return x * x + 2.0 * x + 1.0;
        }
        return 0.0;
    };

    float y = 0.0f;
    switch (waveform)
    {
        case 0:
            y = static_cast<float>(2.0 * p - 1.0) - static_cast<float>(blep(p));
            break;
        case 1:
        {
            double q = p + 0.5;
            q -= static_cast<double>(static_cast<int64_t>(q));
            const float s = p < 0.5 ? 1.0f : -1.0f;
            y = s + static_cast<float>(blep(p)) - static_cast<float>(blep(q));
            break;
        }
        case 2:
            y = static_cast<float>(DoubleSine::of(2.0 * p * 3.14159265358979323846));
            break;
        case 3:
            y = static_cast<float>(1.0 - 4.0 * std::abs(p - 0.5));
            break;
        default:
            break;
    }

    // Wrap fully: at or above the sample rate one subtraction per sample would let the phase run away.
    double next = p + dt;
    if (next >= 1.0)
        next -= std::floor(next);
    phase = next;
    return y;
}
