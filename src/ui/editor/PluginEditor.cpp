#include "ui/editor/PluginEditor.h"

#include "ui/editor/EditorZoom.h"
#include "ui/editor/Preferences.h"

const char* const QuarvoAudioProcessorEditor::donationPageAddress = "https://tollivane.com/donate";

QuarvoAudioProcessorEditor::QuarvoAudioProcessorEditor(QuarvoAudioProcessor& processorToEdit)
    : processor(processorToEdit),
      tooltipWindow(this, 500),
      limiterMeter(processorToEdit),
      modSourcePanel(processorToEdit),
      stepSequencer(processorToEdit)
{
    setLookAndFeel(&skeuoLookAndFeel);

    addAndMakeVisible(stepSequencer);
    addAndMakeVisible(limiterMeter);
    addAndMakeVisible(modSourcePanel);

    buildOscSection(osc1Members());
    buildOscSection(osc2Members());
    buildOscSection(subMembers());
    buildMasterSection();

    filterPanel = std::make_unique<FilterPanel>(processor);
    addAndMakeVisible(*filterPanel);

    setUpPresetBar();
    setUpRandomizerRow();
    setUpZoomBox();
    setUpHelpAndDonation();
    populatePresetBoxForGenre();

    setSize(baseWidth, baseHeight);
    startTimer(33);
}

QuarvoAudioProcessorEditor::~QuarvoAudioProcessorEditor()
{
    stopTimer();
    setLookAndFeel(nullptr);
    if (currentZoomPercent > 0)
        QuarvoAudioProcessor::setUiScalePercent(currentZoomPercent);
}

// A first start (no preferences file yet when the window first shows) stores the default zoom
// and shows the getting-started card, and gives the first factory preset to an instance that is
// still as it was made: never over a value the host, its automation or the window set, nor over
// a state the host or a preset file restored (opening a saved project on a new machine keeps the
// project's sound; a sound set from the host's own view of the parameters stays). Applied once,
// the preset itself touches the instance. It waits for the window to be shown because hosts build
// editors they never show, and such an editor must leave the instance and the settings folder as
// they were.
void QuarvoAudioProcessorEditor::windowFirstShown()
{
    if (!Preferences::prefsFile().existsAsFile())
        runFirstStart();
}

void QuarvoAudioProcessorEditor::runFirstStart()
{
    if (processor.isUntouched() && !processor.factoryPresets.empty())
        processor.applyPreset(processor.factoryPresets.front());

    if (!Preferences::prefsFile().existsAsFile())
        QuarvoAudioProcessor::setUiScalePercent(defaultZoomPercent);

    showOnboarding();
}

int QuarvoAudioProcessorEditor::getSavedZoomPercent()
{
    // The first start stores the default zoom only once the window shows; the window opens at it
    // already. (Something else in the file's place is no first start that can store anything.)
    if (!Preferences::prefsFile().exists())
        return defaultZoomPercent;
    return Preferences::readZoomPercent();
}

int QuarvoAudioProcessorEditor::getDefaultZoomPercent()
{
    return defaultZoomPercent;
}

void QuarvoAudioProcessorEditor::zoomChanged(int percent, bool remember)
{
    const auto& steps = EditorZoom::steps();
    const auto step = std::find(steps.begin(), steps.end(), percent);
    if (step != steps.end())
        zoomBox.setSelectedId(static_cast<int>(step - steps.begin()) + 1, juce::dontSendNotification);
    else
        zoomBox.setText(juce::String(percent) + "%", juce::dontSendNotification);

    if (remember)
        currentZoomPercent = percent;
}

void QuarvoAudioProcessorEditor::setUpZoomBox()
{
    zoomBox.clear(juce::dontSendNotification);
    int itemId = 1;
    for (const int step : EditorZoom::steps())
        zoomBox.addItem(juce::String(step) + "%", itemId++);
    zoomBox.setTooltip("Resize the whole plugin window (you can also drag the window's edge).");
    addAndMakeVisible(zoomBox);

    zoomBox.onChange = [this] {
        const auto& steps = EditorZoom::steps();
        const int index = zoomBox.getSelectedItemIndex();
        if (index < 0 || index >= static_cast<int>(steps.size()) || steps[static_cast<size_t>(index)] < 1)
            return;
        if (auto* wrapper = findParentComponentOfClass<ZoomableEditor>())
            wrapper->setZoomPercent(steps[static_cast<size_t>(index)]);
    };
}

void QuarvoAudioProcessorEditor::setUpHelpAndDonation()
{
    helpButton.setTooltip("Show the getting-started guide again.");
    helpButton.onClick = [this] { showOnboarding(); };
    addAndMakeVisible(helpButton);

    donateButton.setButtonText("Donate");
    donateButton.setTooltip("ZELKOR is free. If you enjoy it, buy Tollivane a coffee!");
    donateButton.onClick = [this] { openUrl(juce::URL(donationPageAddress)); };
    addAndMakeVisible(donateButton);
}

void QuarvoAudioProcessorEditor::showOnboarding()
{
    onboarding = std::make_unique<OnboardingOverlay>();
    // Destroys the overlay from within its own button's click, the last thing that click does.
    onboarding->onDismiss = [this] { onboarding.reset(); };
    onboarding->openOver(*this);
}
