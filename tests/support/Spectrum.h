#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The magnitude spectrum of a stretch of samples: a Blackman-Harris window (side lobes under
// -92 dB, falling further away from the peak) and one FFT of 2^order points.
class Spectrum
{
public:
    Spectrum(const float* samples, int order, double sampleRate)
        : size(1 << order),
          rate(sampleRate),
          bins(static_cast<size_t>(2 * size), 0.0f)
    {
        std::copy(samples, samples + size, bins.begin());
        juce::dsp::WindowingFunction<float>(static_cast<size_t>(size),
                                            juce::dsp::WindowingFunction<float>::blackmanHarris, false)
            .multiplyWithWindowingTable(bins.data(), static_cast<size_t>(size));
        juce::dsp::FFT(order).performFrequencyOnlyForwardTransform(bins.data());
    }

    // The largest magnitude within a few bins of a frequency (the window's main lobe), in dB.
    double decibelsAt(double hz) const
    {
        const int centre = static_cast<int>(std::lround(hz * size / rate));
        float largest = 0.0f;
        for (int k = std::max(0, centre - 3); k <= std::min(size / 2, centre + 3); ++k)
            largest = std::max(largest, bins[static_cast<size_t>(k)]);
        return 20.0 * std::log10(std::max(1.0e-30, static_cast<double>(largest)));
    }

private:
    int size;
    double rate;
    std::vector<float> bins;
};
