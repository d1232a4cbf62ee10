#pragma once

#include "ui/controls/ParameterLink.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Binds a slider to a parameter as the framework's slider attachment does: the slider takes the
// parameter's range, text and default; a drag is one change gesture, and a change made any other
// way (an arrow key, the text box) one of its own. A value set on another thread shows on the
// link's next tick (ParameterLink). The slider takes the keyboard when clicked or tabbed to, so
// that the arrows step the control the user last touched. Message thread, except that the
// parameter may change on any thread.
class SliderParameterLink : public ParameterLink, private juce::Slider::Listener
{
public:
    SliderParameterLink(juce::RangedAudioParameter& parameter, juce::Slider& slider);
    SliderParameterLink(juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                        juce::Slider& slider);
    ~SliderParameterLink() override;

private:
    void showValue() override;

    void sliderValueChanged(juce::Slider*) override;
    void sliderDragStarted(juce::Slider*) override;
    void sliderDragEnded(juce::Slider*) override;

    juce::Slider& slider;
    bool dragging = false;
};
