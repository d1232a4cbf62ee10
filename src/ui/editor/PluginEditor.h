#pragma once

#include "core/PluginProcessor.h"
#include "core/PresetLibrary.h"
#include "ui/controls/ButtonParameterLink.h"
#include "ui/controls/ComboBoxParameterLink.h"
#include "ui/controls/FilterPanel.h"
#include "ui/controls/LimiterMeterComponent.h"
#include "ui/controls/ModSourcePanel.h"
#include "ui/controls/ModulatableKnob.h"
#include "ui/controls/OscPanel.h"
#include "ui/controls/PadlockToggle.h"
#include "ui/controls/SharedTimer.h"
#include "ui/controls/StepSequencerComponent.h"
#include "ui/editor/FirstShowing.h"
#include "ui/editor/OnboardingOverlay.h"
#include "ui/editor/OscSectionMembers.h"
#include "ui/editor/PromptOverlay.h"
#include "ui/editor/ZoomableEditor.h"
#include "ui/style/CachedPainting.h"
#include "ui/style/SkeuomorphicLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The plug-in window's content: every control of the instrument, laid out once at 1320 x 974
// and shown scaled by the zoom wrapper. It runs on the message thread; it reads parameters
// through the tree and the engine's published display values, writes parameters through
// parameter links and the processor's operations, and keeps nothing between openings but what the
// processor's editor-state fields and the preferences file hold.
//
// Members are declared in construction order: look-and-feels first, so that they outlive every
// child that draws with them; within each group, links after the widgets they bind, so
// that they are destroyed first. They are private, as are the dialogs' completions: the public
// operations are the window's whole interface. Tests reach inside through one friend, the
// editor probe (tests/support/EditorProbe.h).
class QuarvoAudioProcessorEditor : public ZoomableEditor::Content,
                                   public juce::DragAndDropContainer,
                                   private SharedTimer
{
public:
    static constexpr int baseWidth = 1320;
    static constexpr int baseHeight = 974;
    static constexpr int defaultZoomPercent = 75;

    explicit QuarvoAudioProcessorEditor(QuarvoAudioProcessor& processorToEdit);
    ~QuarvoAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    int getSavedZoomPercent() override;
    int getDefaultZoomPercent() override;
    void zoomChanged(int percent, bool remember) override;

    // Lays the getting-started card over the whole window, replacing one already shown, and gives
    // it the window's keyboard.
    void showOnboarding();

    // The preset bar. Refills the preset box for the genre box's genre and reselects the
    // remembered preset, all silently: it applies nothing, neither now nor later.
    void populatePresetBoxForGenre();
    // Remembers the preset box's item in the processor and applies it (factory values, or the
    // listed file of the custom item through the state restore).
    void presetSelected();
    // The genre box's change handler: remembers the genre, refills, applies.
    void genreChanged();
    // "<" and ">": the previous or next item, wrapping round, applied at once.
    void selectPreviousPreset();
    void selectNextPreset();

    // The file buttons. "New" works at once; the others open a dialog, whose completion (private,
    // below) does the work. The name prompt and the confirmations are the window's own overlay:
    // they keep this window's controls waiting for the answer and nothing beyond the window.
    void saveButtonClicked();
    void loadButtonClicked();
    void newPatchClicked();
    void saveAsClicked();
    void renamePresetClicked();
    void deletePresetClicked();
    // Opens the name prompt; OK with a name that is not empty once trimmed runs `onOk` with it.
    void promptForName(const juce::String& title, const juce::String& defaultName,
                       std::function<void(const juce::String&)> onOk);

    // The randomizer row's button: remembers genre and scope, runs the randomizer.
    void randomizeClicked();

private:
    // Tests drive the window through it, and nothing else reaches inside.
    friend class EditorProbe;

    SkeuomorphicLookAndFeel skeuoLookAndFeel;
    QuarvoAudioProcessor& processor;
    juce::TooltipWindow tooltipWindow;

    // Oscillator 1: its plate, then the controls on it, built and laid out from its table
    // (SectionTables.cpp) by the editor's one section builder and SectionLayout.cpp.
    std::unique_ptr<OscPanel> osc1Panel;
    juce::ToggleButton osc1OnButton { "Osc 1 On" };
    PadlockToggle osc1LockButton;
    juce::ComboBox osc1WaveBox;
    juce::Label osc1WaveLabel;
    std::unique_ptr<ButtonParameterLink> osc1OnLink;
    std::unique_ptr<ComboBoxParameterLink> osc1WaveLink;
    std::unique_ptr<ModulatableKnob> osc1PhaseKnob;
    std::unique_ptr<ModulatableKnob> osc1LevelKnob;
    std::unique_ptr<ModulatableKnob> osc1PanKnob;
    std::unique_ptr<ModulatableKnob> osc1DetuneKnob;
    std::unique_ptr<ModulatableKnob> osc1LatencyKnob;
    std::unique_ptr<ModulatableKnob> osc1DecayKnob;
    juce::ToggleButton osc1SyncButton { "Sync" };
    juce::ComboBox osc1RateBox;
    std::unique_ptr<ButtonParameterLink> osc1SyncLink;
    std::unique_ptr<ComboBoxParameterLink> osc1RateLink;

    // Oscillator 2.
    std::unique_ptr<OscPanel> osc2Panel;
    juce::ToggleButton osc2OnButton { "Osc 2 On" };
    PadlockToggle osc2LockButton;
    juce::ComboBox osc2WaveBox;
    juce::Label osc2WaveLabel;
    std::unique_ptr<ButtonParameterLink> osc2OnLink;
    std::unique_ptr<ComboBoxParameterLink> osc2WaveLink;
    std::unique_ptr<ModulatableKnob> osc2LevelKnob;
    std::unique_ptr<ModulatableKnob> osc2DetuneKnob;
    std::unique_ptr<ModulatableKnob> osc2PhaseKnob;
    std::unique_ptr<ModulatableKnob> osc2PanKnob;
    std::unique_ptr<ModulatableKnob> osc2LatencyKnob;
    std::unique_ptr<ModulatableKnob> osc2DecayKnob;
    juce::ToggleButton osc2SyncButton { "Sync" };
    juce::ComboBox osc2RateBox;
    std::unique_ptr<ButtonParameterLink> osc2SyncLink;
    std::unique_ptr<ComboBoxParameterLink> osc2RateLink;

    // Sub oscillator.
    std::unique_ptr<OscPanel> subPanel;
    juce::ToggleButton subOnButton { "Sub On" };
    PadlockToggle subLockButton;
    std::unique_ptr<ButtonParameterLink> subOnLink;
    juce::ComboBox subWaveBox;
    juce::ComboBox subOctaveBox;
    juce::Label subWaveLabel;
    juce::Label subOctaveLabel;
    std::unique_ptr<ComboBoxParameterLink> subWaveLink;
    std::unique_ptr<ComboBoxParameterLink> subOctaveLink;
    std::unique_ptr<ModulatableKnob> subLevelKnob;
    std::unique_ptr<ModulatableKnob> subPanKnob;
    std::unique_ptr<ModulatableKnob> subDecayKnob;

    // MASTER plate and header logo strip, set by resized(); the displayed master level.
    juce::Rectangle<int> masterArea;
    juce::Rectangle<int> fillerPlateArea;
    juce::Rectangle<int> logoArea;
    float smoothedLevel = 0.0f;
    float wavePhase = 0.0f;
    // The plates, logos and title, kept between frames.
    CachedPainting background;
    bool waveformShownFlat = false;

    // MASTER: children of the editor, on the plate it paints.
    PadlockToggle masterLockButton;
    std::unique_ptr<ModulatableKnob> tuneKnob;
    std::unique_ptr<ModulatableKnob> decayKnob;
    std::unique_ptr<ModulatableKnob> slideTimeKnob;
    std::unique_ptr<ModulatableKnob> accentKnob;
    std::unique_ptr<ModulatableKnob> volumeKnob;

    std::unique_ptr<FilterPanel> filterPanel;
    LimiterMeterComponent limiterMeter;
    ModSourcePanel modSourcePanel;

    // Preset bar (PluginEditorPresetBar.cpp, PluginEditorPresetFiles.cpp).
    juce::ComboBox genreBox;
    juce::ComboBox presetBox;
    juce::TextButton prevPresetButton { "<" };
    juce::TextButton nextPresetButton { ">" };
    juce::TextButton saveButton { "Save" };
    juce::TextButton loadButton { "Load" };
    juce::TextButton newButton { "New" };
    juce::TextButton saveAsButton { "Save As" };
    juce::TextButton renameButton { "Rename" };
    juce::TextButton deleteButton { "Delete" };
    juce::Label presetLabel;
    // The running "Save" or "Load" dialog; the open question (name prompt, delete or replace
    // confirmation) and what its answer does, given the result and the typed name.
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<PromptOverlay> prompt;
    std::function<void(int result, const juce::String& name)> promptCompletion;
    // While a genre is shown: the factory-preset index of each item (item ID k + 1 at k).
    std::vector<int> presetIndexMap;
    // While "Custom Presets" is shown: each item's listed file (item ID k + 1 at k), which
    // choosing, Rename and Delete act on.
    std::vector<juce::File> customPresetFiles;
    bool presetBoxShowsCustom = false;

    // Randomizer row (PluginEditorRandomizerRow.cpp).
    juce::ComboBox randomizeGenreBox;
    juce::ComboBox randomizeScopeBox;
    juce::TextButton randomizeButton { "Randomize" };
    juce::Label randomizeLabel;
    juce::Label randomizeGenreLabel;
    juce::ToggleButton keyOverrideButton { "Key" };
    juce::ComboBox keyRootBox;
    juce::ComboBox keyScaleBox;
    std::unique_ptr<ButtonParameterLink> keyOverrideLink;
    std::unique_ptr<ComboBoxParameterLink> keyRootLink;
    std::unique_ptr<ComboBoxParameterLink> keyScaleLink;

    juce::ComboBox zoomBox;
    // The zoom to store when the window closes; 0 while nothing is to be remembered.
    int currentZoomPercent = 0;

    juce::TextButton helpButton { "?", "?" };
    juce::TextButton donateButton;
    // The maker's donation page, and what opens it (replaceable, so tests open no browser).
    static const char* const donationPageAddress;
    std::function<void(const juce::URL&)> openUrl = [](const juce::URL& url) {
        url.launchInDefaultBrowser();
    };

    std::unique_ptr<OnboardingOverlay> onboarding;

    StepSequencerComponent stepSequencer;

    // Runs the first start when a host first shows the window, never for an editor it only builds.
    FirstShowing firstShowing { *this, [this] { windowFirstShown(); } };

    // Every 33 ms: the MASTER plate's waveform, and the host told of the values parameters stored
    // for a NaN (on the host's UI thread only; core/NaNFollowUp.h).
    void timerCallback() override;
    // One 33 ms tick of the MASTER plate: the shown level follows the published one (quickly up,
    // slowly down) and the waveform moves on.
    void advanceMasterWaveform();

    // Lays a question over the window, replacing one still open (whose answer then never comes).
    void ask(PromptOverlay::Question question, std::function<void(int, const juce::String&)> completion);

    // What the dialogs' answers do: the open question's (1 for its answering button, 0 for
    // "Cancel"), the chosen file of "Save" or "Load", the new name of "Save As" or "Rename", the
    // delete confirmation's answer.
    void promptAnswered(int result);
    void saveToChosenFile(const juce::File& chosen);
    void writeStateTo(const juce::File& file);
    void loadChosenFile(const juce::File& chosen);
    void saveCurrentPresetAs(const juce::String& name);
    void renameListedPreset(const juce::File& listedFile, const juce::String& newName);
    void deleteListedPreset(int result, const juce::File& listedFile);

    void setUpPresetBar();
    void setUpRandomizerRow();
    void setUpZoomBox();
    void setUpHelpAndDonation();
    void setUpPresetFileButtons();
    // The custom-presets folder's presets (the folder is made if missing).
    PresetLibrary customPresets() const;
    // The listed file of the preset box's item while the custom list is shown.
    std::optional<juce::File> selectedCustomPresetFile() const;
    // Selects, silently, the item that lists this file; no item when none does.
    void selectListedCustomPreset(const juce::File& file);
    // Puts the genre box on "Custom Presets" (remembered) and refills the preset box from the
    // folder with its remembered or first item selected, applying nothing.
    void showCustomPresetsWithoutApplying();
    // Replaces the running file dialog by a new one, whose choice goes to `completion`.
    void launchFileChooser(const juce::String& title, int dialogFlags,
                           void (QuarvoAudioProcessorEditor::*completion)(const juce::File&));
    void windowFirstShown();
    void runFirstStart();
    // Each oscillator section's table with references to its members, and the MASTER knobs in
    // their table's order; one builder serves the three oscillator sections (PluginEditorSections.cpp).
    OscSectionMembers osc1Members();
    OscSectionMembers osc2Members();
    OscSectionMembers subMembers();
    KnobSlots masterKnobMembers();
    void buildOscSection(const OscSectionMembers& section);
    void buildMasterSection();
    void layOutMasterSection();
    void paintBackground(juce::Graphics& g) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuarvoAudioProcessorEditor)
};
