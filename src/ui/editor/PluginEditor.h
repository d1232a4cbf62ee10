#pragma once

#include "core/PluginProcessor.h"
#include "ui/editor/OnboardingOverlay.h"
#include "ui/editor/ZoomableEditor.h"
#include "ui/style/CachedPainting.h"
#include "ui/style/LockButtonLookAndFeel.h"
#include "ui/style/SkeuomorphicLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The plug-in window's content: every control of the instrument, laid out once at 1320 x 974
// and shown scaled by the zoom wrapper. It runs on the message thread; it reads parameters
// through the tree and the engine's published display values, writes parameters through
// attachments and the processor's operations, and keeps nothing between openings but what the
// processor's editor-state fields and the preferences file hold.
//
// Members are declared in construction order: look-and-feels first, so that they outlive every
// child that draws with them; within each group, attachments after the widgets they bind, so
// that they are destroyed first. Widgets are public so that tests can drive the window through
// them.
class QuarvoAudioProcessorEditor : public ZoomableEditor::Content,
                                   public juce::DragAndDropContainer,
                                   private juce::Timer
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

    // Lays the getting-started card over the whole window, replacing one already shown.
    void showOnboarding();

    // One 33 ms tick of the MASTER plate: the shown level follows the published one (quickly up,
    // slowly down) and the waveform moves on.
    void advanceMasterWaveform();

    SkeuomorphicLookAndFeel skeuoLookAndFeel;
    LockButtonLookAndFeel lockLookAndFeel;
    QuarvoAudioProcessor& processor;
    juce::TooltipWindow tooltipWindow;

    // MASTER plate and header logo strip, set by resized(); the displayed master level.
    juce::Rectangle<int> masterArea;
    juce::Rectangle<int> fillerPlateArea;
    juce::Rectangle<int> logoArea;
    float smoothedLevel = 0.0f;
    float wavePhase = 0.0f;
    // The plates, logos and title, kept between frames.
    CachedPainting background;
    bool waveformShownFlat = false;

    std::unique_ptr<juce::Component> filterPanel; // placeholder
    juce::Component limiterMeter;                 // placeholder
    juce::Component modSourcePanel;               // placeholder

    // Preset bar.
    juce::ComboBox genreBox;
    juce::ComboBox presetBox;
    juce::TextButton prevPresetButton { "<" };
    juce::TextButton nextPresetButton { ">" };
    juce::TextButton saveButton;
    juce::TextButton loadButton;
    juce::TextButton newButton;
    juce::TextButton saveAsButton;
    juce::TextButton renameButton;
    juce::TextButton deleteButton;
    juce::Label presetLabel;

    // Randomizer row.
    juce::ComboBox randomizeGenreBox;
    juce::ComboBox randomizeScopeBox;
    juce::TextButton randomizeButton;
    juce::Label randomizeLabel;
    juce::Label randomizeGenreLabel;
    juce::ToggleButton keyOverrideButton;
    juce::ComboBox keyRootBox;
    juce::ComboBox keyScaleBox;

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

    juce::Component stepSequencer; // placeholder

private:
    void timerCallback() override;

    void setUpPresetBar();
    void setUpRandomizerRow();
    void setUpZoomBox();
    void setUpHelpAndDonation();
    void populatePresetBoxForGenre();
    void runFirstStart();
    void layOutMasterSection();
    void paintBackground(juce::Graphics& g) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuarvoAudioProcessorEditor)
};
