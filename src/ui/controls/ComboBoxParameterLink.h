#pragma once

#include "ui/controls/ParameterLink.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Binds a choice box to a choice or whole-number parameter as the framework's combo box
// attachment does: the box lists the parameter's values in order, the item at index k (counted
// from 0) standing for the k-th of them, and a choice writes it as one change gesture. Showing a
// value selects its item with the box's own notification (its change handler runs), without
// writing back. A value set on another thread shows on the link's next tick (ParameterLink).
// The box's items are in place before the link is made. Message thread, except that the
// parameter may change on any thread.
class ComboBoxParameterLink : public ParameterLink, private juce::ComboBox::Listener
{
public:
    ComboBoxParameterLink(juce::RangedAudioParameter& parameter, juce::ComboBox& box);
    ComboBoxParameterLink(juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                          juce::ComboBox& box);
    ~ComboBoxParameterLink() override;

private:
    void showValue() override;
    void comboBoxChanged(juce::ComboBox*) override;

    juce::ComboBox& box;
};
