// The randomizer row: genre and scope, the "Randomize" button and the key override. Genre and
// scope reach the processor only with a click, so a reopened window shows those of the last one.
#include "ui/editor/PluginEditor.h"

#include "core/NoteNames.h"
#include "core/ParamIDs.h"
#include "core/Scales.h"
#include "ui/style/Theme.h"

void QuarvoAudioProcessorEditor::setUpRandomizerRow()
{
    randomizeLabel.setText("Randomize", juce::dontSendNotification);
    randomizeLabel.setColour(juce::Label::textColourId, Theme::text);
    addAndMakeVisible(randomizeLabel);
    randomizeGenreLabel.setText("Genre", juce::dontSendNotification);
    randomizeGenreLabel.setColour(juce::Label::textColourId, Theme::text);
    addAndMakeVisible(randomizeGenreLabel);

    // Item IDs run 1..n in genreProfiles order, so ID − 1 is the genre index that randomizeClicked
    // passes on.
    for (const auto& profile : processor.genreProfiles)
        randomizeGenreBox.addItem(profile.name, randomizeGenreBox.getNumItems() + 1);
    // A stored ID of 0 or less falls back to 1, and one past the end is clamped to the last genre.
    // With 6 genres, a stored 9 becomes 6.
    const int genreId =
        processor.randomizeGenreId > 0
            ? std::max(1, std::min(processor.randomizeGenreId, randomizeGenreBox.getNumItems()))
            : 1;
    randomizeGenreBox.setSelectedId(genreId, juce::dontSendNotification);
    addAndMakeVisible(randomizeGenreBox);

    randomizeScopeBox.addItem("Melody", 1);
    randomizeScopeBox.addItem("Rhythm", 2);
    randomizeScopeBox.addItem("Both", 3);
    // Restored as stored: an ID outside 1..3 leaves the box without a selection.
    randomizeScopeBox.setSelectedId(processor.randomizeScopeId, juce::dontSendNotification);
    addAndMakeVisible(randomizeScopeBox);

    randomizeButton.setTooltip(
        "Randomize the pattern/sound toward the selected genre, skipping any Locked panels.");
    randomizeButton.onClick = [this] { randomizeClicked(); };
    addAndMakeVisible(randomizeButton);

    keyOverrideButton.setColour(juce::ToggleButton::tickColourId, Theme::accent);
    keyOverrideButton.setTooltip(
        "When on, the Randomizer picks notes from your chosen key/scale instead of the genre's own.");
    addAndMakeVisible(keyOverrideButton);
    // The links keep each control and its parameter in step from here on. They are held by the
    // editor's unique_ptr members, so they live as long as the editor.
    keyOverrideLink = std::make_unique<ButtonParameterLink>(processor.parameters,
                                                            ParamIDs::keyOverrideEnabled, keyOverrideButton);

    for (const auto* name : sharpNoteNames)
        keyRootBox.addItem(name, keyRootBox.getNumItems() + 1);
    addAndMakeVisible(keyRootBox);
    // The note names go in before the link is made, so the link finds the items when it sets the
    // box from the parameter.
    keyRootLink =
        std::make_unique<ComboBoxParameterLink>(processor.parameters, ParamIDs::keyOverrideRoot, keyRootBox);

    for (const auto* name : Scales::scaleNames)
        keyScaleBox.addItem(name, keyScaleBox.getNumItems() + 1);
    addAndMakeVisible(keyScaleBox);
    keyScaleLink = std::make_unique<ComboBoxParameterLink>(processor.parameters, ParamIDs::keyOverrideScale,
                                                           keyScaleBox);
}

// The preset bar and the remembered preset are left as they are.
void QuarvoAudioProcessorEditor::randomizeClicked()
{
    // Both IDs are stored with the click, so the next window opens with them.
    const int scopeId = randomizeScopeBox.getSelectedId();
    const int genreId = randomizeGenreBox.getSelectedId();
    processor.randomizeGenreId = genreId;
    processor.randomizeScopeId = scopeId;

    using Scope = QuarvoAudioProcessor::RandomizeScope;
    // A scope ID of 0 (no selection) or any value outside 1..2 randomizes Both. A genre ID of 0 is
    // sent as index 0.
    const auto scope = scopeId == 1 ? Scope::Melody : scopeId == 2 ? Scope::Rhythm : Scope::Both;
    processor.randomizePattern(scope, 1.0f, std::max(genreId, 1) - 1);
}
