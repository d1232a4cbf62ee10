#pragma once

#include "ui/controls/SharedTimer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// What every control bound to a parameter shares (a knob, a switch, a choice box): how a value set
// elsewhere reaches it. The framework's attachments post a message for each change made on
// another thread, from that thread: a host automating a parameter on its audio thread then makes
// that thread allocate in the message queue, take its lock and write to its pipe, block after
// block. Here such a change only raises a flag (an atomic store), and the link shows the latest
// value on its next 33 ms tick: one update of the control per tick, however often the value
// changed. A change made on the message thread (a preset, a state restore, another control) shows
// at once. The kinds of control (SliderParameterLink, ButtonParameterLink, ComboBoxParameterLink)
// say how a value is shown and how the user's change is written.
//
// Message thread, except that the parameter may change on any thread. The ticks rest while no
// window shows (SharedTimer); a window shown again ticks at once.
class ParameterLink : private juce::AudioProcessorParameter::Listener, private SharedTimer
{
public:
    ~ParameterLink() override;

    ParameterLink(const ParameterLink&) = delete;
    ParameterLink& operator=(const ParameterLink&) = delete;

    // Shows the parameter's value if another thread changed it since the last call. The link's
    // tick calls it.
    void showHostValue();

protected:
    explicit ParameterLink(juce::RangedAudioParameter& parameterToFollow);

    // The last step of a link's construction: shows the parameter's value and follows it from
    // now on.
    void follow();

    // Puts the parameter's stored value on the control, with the control's own notifications.
    // Its change callbacks run meanwhile and must not write back: see isShowingValue().
    virtual void showValue() = 0;

    bool isShowingValue() const { return showing; }

    // Writes the user's change, a normalised value, as one complete change gesture, unless the
    // parameter holds it already.
    void writeAsGesture(float normalised);

    juce::RangedAudioParameter& parameter;

private:
    void show();
    void parameterValueChanged(int, float) override;
    void parameterGestureChanged(int, bool) override {}
    void timerCallback() override { showHostValue(); }

    std::atomic<bool> changedElsewhere { false };
    bool showing = false;
};

// The parameter of `tree` with this ID, which the caller knows it holds.
juce::RangedAudioParameter& linkedParameter(juce::AudioProcessorValueTreeState& tree, const juce::String& id);
