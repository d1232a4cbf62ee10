// The preset bar: the genre box, the preset box with the chosen genre's factory presets or the
// user's own preset files, and "<" / ">". Its choices live in the processor's editor-state
// fields, so a reopened window shows them again without applying anything.
#include "ui/editor/PluginEditor.h"

#include "ui/style/Theme.h"

#include <algorithm>

namespace
{
const juce::String customPresetsItem { "Custom Presets" };
} // namespace

void QuarvoAudioProcessorEditor::setUpPresetBar()
{
    presetLabel.setText("Preset", juce::dontSendNotification);
    presetLabel.setColour(juce::Label::textColourId, Theme::text);
    addAndMakeVisible(presetLabel);

    genreBox.clear(juce::dontSendNotification);
    int itemId = 1;
    for (const auto& profile : processor.genreProfiles)
        genreBox.addItem(profile.name, itemId++);
    genreBox.addItem(customPresetsItem, itemId);
    const int rememberedId = processor.presetGenreIndex < 0 ? 1 : processor.presetGenreIndex + 1;
    genreBox.setSelectedId(std::min(rememberedId, genreBox.getNumItems()), juce::dontSendNotification);
    genreBox.setTooltip("Pick a genre, or Custom Presets for your own saved patches.");
    addAndMakeVisible(genreBox);
    genreBox.onChange = [this] { genreChanged(); };

    // Filled once every child exists; until then it stays empty.
    presetBox.setTooltip("Pick a preset within the selected genre.");
    addAndMakeVisible(presetBox);
    presetBox.onChange = [this] { presetSelected(); };

    prevPresetButton.onClick = [this] { selectPreviousPreset(); };
    nextPresetButton.onClick = [this] { selectNextPreset(); };
    addAndMakeVisible(prevPresetButton);
    addAndMakeVisible(nextPresetButton);

    setUpPresetFileButtons();
}

// Emptied silently: whoever refills applies what they mean themselves, once (the genre handler,
// Rename, Delete, Save As), or nothing (opening the window, "New"). The items go in as one list
// and the remembered one is found in that list: the box's own lookups walk all its items at
// each call, which made a large folder's refill quadratic.
void QuarvoAudioProcessorEditor::populatePresetBoxForGenre()
{
    presetBox.clear(juce::dontSendNotification);
    presetIndexMap.clear();
    customPresetFiles.clear();
    presetBoxShowsCustom = genreBox.getText() == customPresetsItem;

    juce::StringArray names;
    if (presetBoxShowsCustom)
    {
        for (auto& entry : customPresets().list())
        {
            names.add(entry.name);
            customPresetFiles.push_back(std::move(entry.file));
        }
    }
    else
    {
        for (size_t i = 0; i < processor.factoryPresets.size(); ++i)
        {
            if (processor.factoryPresets[i].genre != genreBox.getText())
                continue;
            names.add(processor.factoryPresets[i].name);
            presetIndexMap.push_back(static_cast<int>(i));
        }
    }
    presetBox.addItemList(names, 1);

    renameButton.setEnabled(presetBoxShowsCustom);
    deleteButton.setEnabled(presetBoxShowsCustom);

    if (names.isEmpty())
        return;
    int selectedId = 1;
    if (presetBoxShowsCustom == processor.lastPresetIsCustom && processor.lastPresetName.isNotEmpty())
        selectedId = std::max(names.indexOf(processor.lastPresetName) + 1, 1);
    presetBox.setSelectedId(selectedId, juce::dontSendNotification);
}

void QuarvoAudioProcessorEditor::presetSelected()
{
    const int selectedId = presetBox.getSelectedId();
    if (selectedId == 0)
        return;

    // Remembered before the checks: a preset that turns out to be missing is remembered too.
    processor.lastPresetIsCustom = presetBoxShowsCustom;
    processor.lastPresetName = presetBox.getText();

    // The item's own file: its text, typed as a name, may stand for another file.
    if (presetBoxShowsCustom)
    {
        const auto file = selectedCustomPresetFile();
        if (!file)
            return;
        if (const auto state = customPresets().readListed(*file))
            processor.setStateInformation(state->getData(), static_cast<int>(state->getSize()));
        return;
    }

    const auto k = static_cast<size_t>(selectedId - 1);
    if (k >= presetIndexMap.size())
        return;
    const int index = presetIndexMap[k];
    if (index < 0 || index >= static_cast<int>(processor.factoryPresets.size()))
        return;
    processor.applyPreset(processor.factoryPresets[static_cast<size_t>(index)]);
}

// Also what Rename and Delete end with: the list is read again and its remembered or first
// preset applied, once.
void QuarvoAudioProcessorEditor::genreChanged()
{
    processor.presetGenreIndex = genreBox.getSelectedId() - 1;
    populatePresetBoxForGenre();
    presetSelected();
}

// From no selection, "<" goes to the last item and ">" to the second.
void QuarvoAudioProcessorEditor::selectPreviousPreset()
{
    const int n = presetBox.getNumItems();
    if (n == 0)
        return;
    const int current = presetBox.getSelectedId() != 0 ? presetBox.getSelectedId() : 1;
    presetBox.setSelectedId(((current - 2) % n + n) % n + 1, juce::sendNotificationSync);
}

void QuarvoAudioProcessorEditor::selectNextPreset()
{
    const int n = presetBox.getNumItems();
    if (n == 0)
        return;
    const int current = presetBox.getSelectedId() != 0 ? presetBox.getSelectedId() : 1;
    presetBox.setSelectedId(current % n + 1, juce::sendNotificationSync);
}

PresetLibrary QuarvoAudioProcessorEditor::customPresets() const
{
    return PresetLibrary(processor.getCustomPresetsDirectory());
}

std::optional<juce::File> QuarvoAudioProcessorEditor::selectedCustomPresetFile() const
{
    const auto index = static_cast<size_t>(presetBox.getSelectedId() - 1);
    if (!presetBoxShowsCustom || presetBox.getSelectedId() == 0 || index >= customPresetFiles.size())
        return std::nullopt;
    return customPresetFiles[index];
}

void QuarvoAudioProcessorEditor::selectListedCustomPreset(const juce::File& file)
{
    const auto listed = std::find(customPresetFiles.begin(), customPresetFiles.end(), file);
    const int itemId =
        listed != customPresetFiles.end() ? static_cast<int>(listed - customPresetFiles.begin()) + 1 : 0;
    presetBox.setSelectedId(itemId, juce::dontSendNotification);
}

void QuarvoAudioProcessorEditor::showCustomPresetsWithoutApplying()
{
    const int customId = genreBox.getNumItems();
    genreBox.setSelectedId(customId, juce::dontSendNotification);
    processor.presetGenreIndex = customId - 1;
    populatePresetBoxForGenre();
}
