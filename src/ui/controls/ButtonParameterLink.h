#pragma once

#include "ui/controls/ParameterLink.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Binds a switch (a toggle, a padlock, a step's gate) to an on/off parameter as the framework's
// button attachment does: the button shows on above one half, and a click writes 1 or 0 as one
// change gesture. Showing a value clicks the button's listeners as a click does (its own handler
// runs), without writing back. A value set on another thread shows on the link's next tick
// (ParameterLink). Message thread, except that the parameter may change on any thread.
class ButtonParameterLink : public ParameterLink, private juce::Button::Listener
{
public:
    ButtonParameterLink(juce::RangedAudioParameter& parameter, juce::Button& button);
    ButtonParameterLink(juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                        juce::Button& button);
    ~ButtonParameterLink() override;

private:
    void showValue() override;
    void buttonClicked(juce::Button*) override;

    juce::Button& button;
};
