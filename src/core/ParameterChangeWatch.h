#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Whether any parameter of a processor has changed since the watch was made: by the host (a value
// it set, its automation, a NaN it sent), the window, a preset or the randomizer. It hears every
// announced change through the processor's listener list, on whichever thread announces it, and
// only notes it: a plain load, and a store the first time. Every announcement counts, a NaN's
// included; the framework's client announces no value a host sets to what it was already. Any
// thread; construct and destroy with the processor, before any other thread can change a
// parameter.
class ParameterChangeWatch : private juce::AudioProcessorListener
{
public:
    explicit ParameterChangeWatch(juce::AudioProcessor& processorToWatch)
        : processor(processorToWatch)
    {
        processor.addListener(this);
    }

    ~ParameterChangeWatch() override { processor.removeListener(this); }

    ParameterChangeWatch(const ParameterChangeWatch&) = delete;
    ParameterChangeWatch& operator=(const ParameterChangeWatch&) = delete;

    bool anyChanged() const { return changed.load(std::memory_order_relaxed); }

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override
    {
        if (!changed.load(std::memory_order_relaxed))
            changed.store(true, std::memory_order_relaxed);
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    std::atomic<bool> changed { false };
};
