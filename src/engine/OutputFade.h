#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

// A short gain ramp on the finished output, so that a host's bypass fades the instrument out and
// back in instead of cutting it mid-waveform. The gain moves in a straight line, one step per
// sample, and rests at 0 or 1; at 1 the output passes untouched. Audio thread only.
struct OutputFade
{
    static constexpr double rampSeconds = 0.005;

    float gain = 1.0f;
    float stepPerSample = 1.0f / static_cast<float>(rampSeconds * 44100.0);

    void prepare(double sampleRate) noexcept
    {
        stepPerSample = 1.0f / static_cast<float>(std::max(1.0, rampSeconds * sampleRate));
    }

    bool isSilent() const noexcept { return gain <= 0.0f; }

    // Full gain at once: for output that starts from silence of its own.
    void open() noexcept { gain = 1.0f; }

    // Scales every channel by the gain as it moves toward the target (0 or 1) over the block.
    void rampTo(float target, juce::AudioBuffer<float>& buffer) noexcept
    {
        if (gain == target)
        {
            if (target <= 0.0f)
                buffer.clear();
            return;
        }
        const float step = target > gain ? stepPerSample : -stepPerSample;
        float* const* channels = buffer.getArrayOfWritePointers();
        const int numChannels = buffer.getNumChannels();
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            gain = step > 0.0f ? std::min(target, gain + step) : std::max(target, gain + step);
            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][i] *= gain;
        }
    }
};
