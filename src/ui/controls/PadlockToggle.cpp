/*
 * Gives the padlock toggle the shared lock style for its whole lifetime and binds it to a
 * parameter when asked.
 */
#include "ui/controls/PadlockToggle.h"

PadlockToggle::PadlockToggle()
    : juce::ToggleButton("Lock")
{
    setLookAndFeel(&style.getObject());
}

PadlockToggle::~PadlockToggle()
{
    setLookAndFeel(nullptr);
}

void PadlockToggle::attach(juce::AudioProcessorValueTreeState& tree, const juce::String& paramId)
{
    link = std::make_unique<ButtonParameterLink>(tree, paramId, *this);
}
