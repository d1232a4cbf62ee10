/*
 * Maps a box's item index to a normalised parameter value and back. The link follows the parameter
 * first and only then starts listening to the box.
 */
#include "ui/controls/ComboBoxParameterLink.h"

ComboBoxParameterLink::ComboBoxParameterLink(juce::RangedAudioParameter& p, juce::ComboBox& b)
    : ParameterLink(p),
      box(b)
{
    follow();
    box.addListener(this);
}

ComboBoxParameterLink::ComboBoxParameterLink(juce::AudioProcessorValueTreeState& tree,
                                             const juce::String& parameterId, juce::ComboBox& b)
    : ComboBoxParameterLink(linkedParameter(tree, parameterId), b)
{
}

ComboBoxParameterLink::~ComboBoxParameterLink()
{
    box.removeListener(this);
}

void ComboBoxParameterLink::showValue()
{
    // The index is the value times (items - 1), rounded. For example, 5 items and a value of 0.5
    // give index 2. Selecting only when it differs avoids a redundant notification.
    const int index = juce::roundToInt(parameter.getValue() * static_cast<float>(box.getNumItems() - 1));
    if (index != box.getSelectedItemIndex())
        box.setSelectedItemIndex(index, juce::sendNotificationSync);
}

void ComboBoxParameterLink::comboBoxChanged(juce::ComboBox*)
{
    // Skips the echo caused by showValue's own selection.
    if (isShowingValue())
        return;
    const int items = box.getNumItems();
    // The index is divided by (items - 1), so index 2 of 5 gives 0.5. A box with one item writes
    // 0.
    const float chosen =
        items > 1 ? static_cast<float>(box.getSelectedItemIndex()) / static_cast<float>(items - 1) : 0.0f;
    // Through the parameter's range, which snaps the proportion to one of its values.
    writeAsGesture(parameter.convertTo0to1(parameter.convertFrom0to1(chosen)));
}
