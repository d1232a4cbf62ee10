// The preset bar's file buttons and the window's questions: "Save" and "Load" exchange the whole
// state with a file anywhere; "Save As", "Rename" and "Delete" manage the "Custom Presets" list;
// "New" resets every parameter. Each dialog completes later on the message thread: a file
// chooser holds only a SafePointer to the editor, and a question is the editor's own overlay,
// so a window closed meanwhile is never touched.
#include "ui/editor/PluginEditor.h"

#include "core/PresetFile.h"

namespace
{
const juce::String presetPattern = juce::String("*") + PresetFile::extension;

juce::File documentsFolder()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
}
} // namespace

void QuarvoAudioProcessorEditor::setUpPresetFileButtons()
{
    saveButton.setTooltip("Save the full plugin state to a file anywhere you choose.");
    saveButton.onClick = [this] { saveButtonClicked(); };
    addAndMakeVisible(saveButton);
    loadButton.setTooltip("Load plugin state from a .quarvopreset file.");
    loadButton.onClick = [this] { loadButtonClicked(); };
    addAndMakeVisible(loadButton);

    newButton.setTooltip("Start a blank patch (all parameters reset to default).");
    newButton.onClick = [this] { newPatchClicked(); };
    addAndMakeVisible(newButton);
    saveAsButton.setTooltip(
        "Save the current patch into your Custom Presets library, under a name you choose.");
    saveAsButton.onClick = [this] { saveAsClicked(); };
    addAndMakeVisible(saveAsButton);
    renameButton.setTooltip("Rename the selected Custom Preset.");
    renameButton.onClick = [this] { renamePresetClicked(); };
    addAndMakeVisible(renameButton);
    deleteButton.setTooltip("Delete the selected Custom Preset.");
    deleteButton.onClick = [this] { deletePresetClicked(); };
    addAndMakeVisible(deleteButton);
}

// A chooser replaced while its dialog runs is abandoned with it: its completion never runs.
void QuarvoAudioProcessorEditor::launchFileChooser(
    const juce::String& title, int dialogFlags,
    void (QuarvoAudioProcessorEditor::*completion)(const juce::File&))
{
    fileChooser = std::make_unique<juce::FileChooser>(title, documentsFolder(), presetPattern);
    fileChooser->launchAsync(dialogFlags, [safe = SafePointer<QuarvoAudioProcessorEditor>(this),
                                           completion](const juce::FileChooser& chooser) {
        if (safe != nullptr)
            (safe.getComponent()->*completion)(chooser.getResult());
    });
}

void QuarvoAudioProcessorEditor::saveButtonClicked()
{
    // The chooser's own warning would concern the name as typed, not always the file written.
    launchFileChooser("Save preset",
                      juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                      &QuarvoAudioProcessorEditor::saveToChosenFile);
}

// The file written is the chosen one with the preset extension: an existing file of that name is
// replaced only once the user has said so.
void QuarvoAudioProcessorEditor::saveToChosenFile(const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    const auto file = PresetFile::withPresetExtension(chosen);
    if (!file.existsAsFile())
    {
        writeStateTo(file);
        return;
    }
    const auto message = "\"" + file.getFileName() + "\" already exists in \""
                         + file.getParentDirectory().getFileName() + "\". Replace it?";
    ask(PromptOverlay::Question::confirmation("Replace File", message, "Replace"),
        [this, file](int result, const juce::String&) {
            if (result == 1)
                writeStateTo(file);
        });
}

// The preset bar and the remembered preset stay as they are; a failed write is not reported.
void QuarvoAudioProcessorEditor::writeStateTo(const juce::File& file)
{
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    PresetFile::write(file, state);
}

void QuarvoAudioProcessorEditor::loadButtonClicked()
{
    launchFileChooser("Load preset",
                      juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                      &QuarvoAudioProcessorEditor::loadChosenFile);
}

// The preset bar keeps showing what it showed.
void QuarvoAudioProcessorEditor::loadChosenFile(const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    if (const auto state = PresetFile::read(chosen))
        processor.setStateInformation(state->getData(), static_cast<int>(state->getSize()));
}

void QuarvoAudioProcessorEditor::newPatchClicked()
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost(parameter->getDefaultValue());
    processor.materializeDefaultModRoutings();

    // The (empty or not) custom list is shown without applying any of it; when it is shown
    // already, the preset bar stays as it is.
    if (genreBox.getSelectedId() != genreBox.getNumItems())
        showCustomPresetsWithoutApplying();
}

void QuarvoAudioProcessorEditor::promptForName(const juce::String& title, const juce::String& defaultName,
                                               std::function<void(const juce::String&)> onOk)
{
    ask(PromptOverlay::Question::forName(title, defaultName),
        [onOk = std::move(onOk)](int result, const juce::String& typed) {
            const auto name = typed.trim();
            if (result == 1 && name.isNotEmpty() && onOk != nullptr)
                onOk(name);
        });
}

void QuarvoAudioProcessorEditor::ask(PromptOverlay::Question question,
                                     std::function<void(int, const juce::String&)> completion)
{
    prompt = std::make_unique<PromptOverlay>(std::move(question));
    promptCompletion = std::move(completion);
    prompt->onAnswer = [this](int result) { promptAnswered(result); };
    prompt->openOver(*this);
}

// The question is closed before its completion runs, so that the completion finds the window as
// the user will see it (and may ask the next question).
void QuarvoAudioProcessorEditor::promptAnswered(int result)
{
    if (prompt == nullptr)
        return;
    const auto name = prompt->getNameText();
    const auto completion = std::exchange(promptCompletion, nullptr);
    prompt.reset();
    if (completion != nullptr)
        completion(result, name);
}

void QuarvoAudioProcessorEditor::saveAsClicked()
{
    promptForName("Save Preset As", "My Preset",
                  [this](const juce::String& name) { saveCurrentPresetAs(name); });
}

void QuarvoAudioProcessorEditor::saveCurrentPresetAs(const juce::String& name)
{
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    // A name with nothing legal in it counts as no name; a failed write changes nothing else.
    const auto written = customPresets().save(name, state);
    if (!written)
        return;

    // The list, refilled with the new file, applies nothing of its own; then the item of the
    // file just written, whose listed name may differ from the typed one ("A/B" is listed as
    // "AB"), is chosen and loaded as a user's choice is. So the saved preset is the only one
    // applied, all of it before this returns.
    showCustomPresetsWithoutApplying();
    selectListedCustomPreset(*written);
    presetSelected();
}

void QuarvoAudioProcessorEditor::renamePresetClicked()
{
    if (const auto listedFile = selectedCustomPresetFile())
        promptForName(
            "Rename Preset", presetBox.getText(),
            [this, file = *listedFile](const juce::String& newName) { renameListedPreset(file, newName); });
}

// A name left as listed, or standing for the listed file itself, moves nothing; the list is
// refilled and its remembered preset loaded again all the same.
void QuarvoAudioProcessorEditor::renameListedPreset(const juce::File& listedFile, const juce::String& newName)
{
    if (!customPresets().rename(listedFile, newName))
        return;
    genreChanged();
}

void QuarvoAudioProcessorEditor::deletePresetClicked()
{
    const auto listedFile = selectedCustomPresetFile();
    if (!listedFile)
        return;
    const auto message = "Delete \"" + presetBox.getText() + "\"? This can't be undone.";
    ask(PromptOverlay::Question::confirmation("Delete Preset", message, "OK"),
        [this, file = *listedFile](int result, const juce::String&) { deleteListedPreset(result, file); });
}

// The list is refilled even when the file could not be deleted, so it then stays listed.
void QuarvoAudioProcessorEditor::deleteListedPreset(int result, const juce::File& listedFile)
{
    if (result == 0)
        return;
    customPresets().remove(listedFile);
    genreChanged();
}
