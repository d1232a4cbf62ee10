// The randomizer row: genre and scope, the randomize button and the key override.
#include "ui/editor/PluginEditor.h"

#include "ui/style/Theme.h"

void QuarvoAudioProcessorEditor::setUpRandomizerRow()
{
    randomizeLabel.setText("Randomize", juce::dontSendNotification);
    randomizeGenreLabel.setText("Genre", juce::dontSendNotification);
    keyOverrideButton.setButtonText("Key");
    for (auto* component : std::initializer_list<juce::Component*> {
             &randomizeLabel, &randomizeGenreLabel, &randomizeGenreBox, &randomizeScopeBox, &randomizeButton,
             &keyOverrideButton, &keyRootBox, &keyScaleBox })
        addAndMakeVisible(component);
}
