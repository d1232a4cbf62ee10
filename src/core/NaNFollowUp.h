#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// After a parameter is announced with NaN, announces the value it stored instead, from the
// message thread.
//
// A host's NaN reaches a parameter through the framework's VST3 controller, which keeps the NaN
// as its own copy of the value before it writes the parameter, and ignores what the parameter
// announces during that write. The parameter stores its default (core/FiniteParameter.h); this
// tells the controller, and through it the host, once the write is over, so that both read back
// a number.
// Listens to every parameter of the processor on whichever thread announces (the audio thread
// among them) and only marks the parameter there, with lock-free stores; a timer on the message
// thread makes the announcements. Construct and destroy with the processor.
class NaNFollowUp : private juce::AudioProcessorParameter::Listener, private juce::Timer
{
public:
    explicit NaNFollowUp(juce::AudioProcessor& processor);
    ~NaNFollowUp() override;

    NaNFollowUp(const NaNFollowUp&) = delete;
    NaNFollowUp& operator=(const NaNFollowUp&) = delete;

    // How often the marks are looked at.
    static constexpr int checksPerSecond = 10;

private:
    void parameterValueChanged(int parameterIndex, float announced) override;
    void parameterGestureChanged(int, bool) override {}
    void timerCallback() override;

    const juce::Array<juce::AudioProcessorParameter*> parameters;
    const std::unique_ptr<std::atomic<bool>[]> marked;
    std::atomic<bool> anyMarked { false };
};
