#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// Binds a slider to a parameter as the framework's slider attachment does (the parameter's range,
// text and default; a drag is one gesture; a turn writes the parameter), except for how a value
// set on another thread reaches the slider. The framework's attachment posts a message for each
// such change and repaints the slider for it: a host automating a knob every 128-sample block
// then costs the window hundreds of messages and repaints a second per knob. Here such a change
// is only noted, and the owner shows the latest value when it calls showHostValue() on its
// timer tick: one slider update per tick, however often the value changed. A change made on the
// message thread (a preset, a state restore, another control) shows at once. Message thread,
// except that the parameter may change on any thread.
class SliderParameterLink : private juce::Slider::Listener, private juce::AudioProcessorParameter::Listener
{
public:
    SliderParameterLink(juce::RangedAudioParameter& parameter, juce::Slider& slider);
    ~SliderParameterLink() override;

    SliderParameterLink(const SliderParameterLink&) = delete;
    SliderParameterLink& operator=(const SliderParameterLink&) = delete;

    // Shows the parameter's value on the slider if another thread changed it since the last call.
    void showHostValue();

private:
    void show();

    void parameterValueChanged(int, float) override;
    void parameterGestureChanged(int, bool) override {}

    void sliderValueChanged(juce::Slider*) override;
    void sliderDragStarted(juce::Slider*) override;
    void sliderDragEnded(juce::Slider*) override;

    juce::RangedAudioParameter& parameter;
    juce::Slider& slider;
    std::atomic<bool> changedElsewhere { false };
    // Set while the slider is being shown the parameter's value, which must not write it back.
    bool showing = false;
};
