#pragma once

// The one way into the plug-in window for tests and benchmarks: named access to the editor's
// private widgets, layout rectangles and display values, and the dialogs' completions that a
// test calls in place of a user's answer. The editor names this class its friend; nothing in
// the plug-in reaches inside it. A probe is a handle: it lives no longer than its editor.

#include "ui/editor/PluginEditor.h"

#include <functional>
#include <utility>
#include <vector>

class EditorProbe
{
public:
    explicit EditorProbe(QuarvoAudioProcessorEditor& editorToProbe)
        : editor(editorToProbe)
    {
    }

    // Oscillator 1.
    OscPanel& osc1Panel() const { return *editor.osc1Panel; }
    juce::ToggleButton& osc1OnButton() const { return editor.osc1OnButton; }
    PadlockToggle& osc1LockButton() const { return editor.osc1LockButton; }
    juce::ComboBox& osc1WaveBox() const { return editor.osc1WaveBox; }
    juce::Label& osc1WaveLabel() const { return editor.osc1WaveLabel; }
    ModulatableKnob& osc1PhaseKnob() const { return *editor.osc1PhaseKnob; }
    ModulatableKnob& osc1LevelKnob() const { return *editor.osc1LevelKnob; }
    ModulatableKnob& osc1PanKnob() const { return *editor.osc1PanKnob; }
    ModulatableKnob& osc1DetuneKnob() const { return *editor.osc1DetuneKnob; }
    ModulatableKnob& osc1LatencyKnob() const { return *editor.osc1LatencyKnob; }
    ModulatableKnob& osc1DecayKnob() const { return *editor.osc1DecayKnob; }
    juce::ToggleButton& osc1SyncButton() const { return editor.osc1SyncButton; }
    juce::ComboBox& osc1RateBox() const { return editor.osc1RateBox; }

    // Oscillator 2.
    OscPanel& osc2Panel() const { return *editor.osc2Panel; }
    juce::ToggleButton& osc2OnButton() const { return editor.osc2OnButton; }
    PadlockToggle& osc2LockButton() const { return editor.osc2LockButton; }
    juce::ComboBox& osc2WaveBox() const { return editor.osc2WaveBox; }
    juce::Label& osc2WaveLabel() const { return editor.osc2WaveLabel; }
    ModulatableKnob& osc2LevelKnob() const { return *editor.osc2LevelKnob; }
    ModulatableKnob& osc2DetuneKnob() const { return *editor.osc2DetuneKnob; }
    ModulatableKnob& osc2PhaseKnob() const { return *editor.osc2PhaseKnob; }
    ModulatableKnob& osc2PanKnob() const { return *editor.osc2PanKnob; }
    ModulatableKnob& osc2LatencyKnob() const { return *editor.osc2LatencyKnob; }
    ModulatableKnob& osc2DecayKnob() const { return *editor.osc2DecayKnob; }
    juce::ToggleButton& osc2SyncButton() const { return editor.osc2SyncButton; }
    juce::ComboBox& osc2RateBox() const { return editor.osc2RateBox; }

    // Sub oscillator.
    OscPanel& subPanel() const { return *editor.subPanel; }
    juce::ToggleButton& subOnButton() const { return editor.subOnButton; }
    PadlockToggle& subLockButton() const { return editor.subLockButton; }
    juce::ComboBox& subWaveBox() const { return editor.subWaveBox; }
    juce::ComboBox& subOctaveBox() const { return editor.subOctaveBox; }
    juce::Label& subWaveLabel() const { return editor.subWaveLabel; }
    juce::Label& subOctaveLabel() const { return editor.subOctaveLabel; }
    ModulatableKnob& subLevelKnob() const { return *editor.subLevelKnob; }
    ModulatableKnob& subPanKnob() const { return *editor.subPanKnob; }
    ModulatableKnob& subDecayKnob() const { return *editor.subDecayKnob; }

    // The areas the layout sets and the MASTER plate's display values.
    juce::Rectangle<int> masterArea() const { return editor.masterArea; }
    juce::Rectangle<int> fillerPlateArea() const { return editor.fillerPlateArea; }
    juce::Rectangle<int> logoArea() const { return editor.logoArea; }
    float smoothedLevel() const { return editor.smoothedLevel; }
    void setSmoothedLevel(float level) const { editor.smoothedLevel = level; }
    float wavePhase() const { return editor.wavePhase; }
    void setWavePhase(float phase) const { editor.wavePhase = phase; }
    // One tick of the MASTER plate, as the editor's timer runs it.
    void advanceMasterWaveform() const { editor.advanceMasterWaveform(); }

    // MASTER.
    PadlockToggle& masterLockButton() const { return editor.masterLockButton; }
    ModulatableKnob& tuneKnob() const { return *editor.tuneKnob; }
    ModulatableKnob& decayKnob() const { return *editor.decayKnob; }
    ModulatableKnob& slideTimeKnob() const { return *editor.slideTimeKnob; }
    ModulatableKnob& accentKnob() const { return *editor.accentKnob; }
    ModulatableKnob& volumeKnob() const { return *editor.volumeKnob; }

    // The panels.
    FilterPanel& filterPanel() const { return *editor.filterPanel; }
    LimiterMeterComponent& limiterMeter() const { return editor.limiterMeter; }
    ModSourcePanel& modSourcePanel() const { return editor.modSourcePanel; }
    StepSequencerComponent& stepSequencer() const { return editor.stepSequencer; }

    // Preset bar.
    juce::ComboBox& genreBox() const { return editor.genreBox; }
    juce::ComboBox& presetBox() const { return editor.presetBox; }
    juce::TextButton& prevPresetButton() const { return editor.prevPresetButton; }
    juce::TextButton& nextPresetButton() const { return editor.nextPresetButton; }
    juce::TextButton& saveButton() const { return editor.saveButton; }
    juce::TextButton& loadButton() const { return editor.loadButton; }
    juce::TextButton& newButton() const { return editor.newButton; }
    juce::TextButton& saveAsButton() const { return editor.saveAsButton; }
    juce::TextButton& renameButton() const { return editor.renameButton; }
    juce::TextButton& deleteButton() const { return editor.deleteButton; }
    juce::Label& presetLabel() const { return editor.presetLabel; }
    // The factory-preset index of each item while a genre is shown; the listed file of each
    // item while the custom list is.
    const std::vector<int>& presetIndexMap() const { return editor.presetIndexMap; }
    const std::vector<juce::File>& customPresetFiles() const { return editor.customPresetFiles; }

    // The running dialogs (null when none runs), and what their answers do.
    juce::FileChooser* fileChooser() const { return editor.fileChooser.get(); }
    // The open question: the name prompt or a confirmation.
    PromptOverlay* prompt() const { return editor.prompt.get(); }
    // Answers the open question as its buttons do: 1 for the answering button, 0 for "Cancel".
    void promptAnswered(int result) const { editor.promptAnswered(result); }
    void saveToChosenFile(const juce::File& chosen) const { editor.saveToChosenFile(chosen); }
    void loadChosenFile(const juce::File& chosen) const { editor.loadChosenFile(chosen); }

    // Randomizer row.
    juce::ComboBox& randomizeGenreBox() const { return editor.randomizeGenreBox; }
    juce::ComboBox& randomizeScopeBox() const { return editor.randomizeScopeBox; }
    juce::TextButton& randomizeButton() const { return editor.randomizeButton; }
    juce::Label& randomizeLabel() const { return editor.randomizeLabel; }
    juce::Label& randomizeGenreLabel() const { return editor.randomizeGenreLabel; }
    juce::ToggleButton& keyOverrideButton() const { return editor.keyOverrideButton; }
    juce::ComboBox& keyRootBox() const { return editor.keyRootBox; }
    juce::ComboBox& keyScaleBox() const { return editor.keyScaleBox; }

    // Zoom, help, donation and the getting-started card (null while none is shown).
    juce::ComboBox& zoomBox() const { return editor.zoomBox; }
    int currentZoomPercent() const { return editor.currentZoomPercent; }
    juce::TextButton& helpButton() const { return editor.helpButton; }
    juce::TextButton& donateButton() const { return editor.donateButton; }
    static juce::String donationPageAddress() { return QuarvoAudioProcessorEditor::donationPageAddress; }
    // Puts `opener` where the donation button opens its page, so that a test opens no browser.
    void replaceUrlOpener(std::function<void(const juce::URL&)> opener) const
    {
        editor.openUrl = std::move(opener);
    }
    OnboardingOverlay* onboarding() const { return editor.onboarding.get(); }

    // What every child draws with, and the window that shows their tips.
    SkeuomorphicLookAndFeel& skeuoLookAndFeel() const { return editor.skeuoLookAndFeel; }
    juce::TooltipWindow& tooltipWindow() const { return editor.tooltipWindow; }

private:
    QuarvoAudioProcessorEditor& editor;
};
