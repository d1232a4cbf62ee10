/*
 * Keeps a button and an on/off parameter in step. follow shows the current value before the
 * listener is added. A click writes back unless the link is itself showing a value.
 */
#include "ui/controls/ButtonParameterLink.h"

ButtonParameterLink::ButtonParameterLink(juce::RangedAudioParameter& p, juce::Button& b)
    : ParameterLink(p),
      button(b)
{
    follow();
    button.addListener(this);
}

ButtonParameterLink::ButtonParameterLink(juce::AudioProcessorValueTreeState& tree,
                                         const juce::String& parameterId, juce::Button& b)
    : ButtonParameterLink(linkedParameter(tree, parameterId), b)
{
}

ButtonParameterLink::~ButtonParameterLink()
{
    button.removeListener(this);
}

void ButtonParameterLink::showValue()
{
    // A normalised value of 0.5 or more means on.
    button.setToggleState(parameter.getValue() >= 0.5f, juce::sendNotificationSync);
}

void ButtonParameterLink::buttonClicked(juce::Button*)
{
    // Skips the echo that showValue's synchronous notification causes.
    if (!isShowingValue())
        writeAsGesture(parameter.convertTo0to1(button.getToggleState() ? 1.0f : 0.0f));
}
