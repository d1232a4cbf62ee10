// The preset bar: genre and preset boxes, previous and next.
#include "ui/editor/PluginEditor.h"

#include "ui/style/Theme.h"

void QuarvoAudioProcessorEditor::setUpPresetBar()
{
    presetLabel.setText("Preset", juce::dontSendNotification);
    presetLabel.setColour(juce::Label::textColourId, Theme::text);
    for (auto* component : std::initializer_list<juce::Component*> {
             &presetLabel, &genreBox, &presetBox, &prevPresetButton, &nextPresetButton, &newButton,
             &saveAsButton, &renameButton, &deleteButton, &saveButton, &loadButton })
        addAndMakeVisible(component);
}

void QuarvoAudioProcessorEditor::populatePresetBoxForGenre() {}
