// The step grid built: its columns, page buttons and transport row bound to their parameters,
// and switching pages. Where things sit, what is painted and the timer: StepSequencerDisplay.cpp.

#include "ui/controls/StepSequencerComponent.h"

#include "core/ChoiceLists.h"
#include "core/ParamIDs.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/controls/StepColumn.h"
#include "ui/style/SeqTheme.h"

namespace
{
// Page buttons are a radio group among the grid's own children.
constexpr int pageRadioGroup = 9001;

// Sets a caption in the theme's text colour and shows it in `parent`.
void addLabel(juce::Component& parent, juce::Label& label, const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
    label.setColour(juce::Label::textColourId, SeqTheme::text);
    parent.addAndMakeVisible(label);
}

void addSlider(juce::Component& parent, juce::Slider& slider, double min, double max, double interval)
{
    slider.setRange(min, max, interval);
    parent.addAndMakeVisible(slider);
}
} // namespace

StepSequencerComponent::StepSequencerComponent(QuarvoAudioProcessor& processor)
    : StepSequencerComponent(ProcessorViews::stepGrid(processor))
{
}

StepSequencerComponent::StepSequencerComponent(const StepGridView& gridView)
    : view(gridView)
{
    for (auto* slider : { &bpmSlider, &swingSlider, &lengthSlider })
        slider->setTextBoxStyle(juce::Slider::TextBoxRight, false, 80, 20);

    auto& tree = view.parameters;
    // Each column is told its note name at once instead of waiting for the first refresh.
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
    {
        auto column = std::make_unique<StepColumn>(tree, i, ledLookAndFeel, *this);
        column->showNoteName(noteClassOf(i), useFlats());
        columns[static_cast<size_t>(i)] = std::move(column);
    }

    // The page buttons toggle as a radio group, so clicking one releases the others; onClick then
    // shows that page's columns.
    for (int page = 0; page < StepGridLayout::pageCount; ++page)
    {
        auto& button = pageButtons[static_cast<size_t>(page)];
        button.setButtonText("P" + juce::String(page + 1));
        button.setClickingTogglesState(true);
        button.setRadioGroupId(pageRadioGroup);
        button.setColour(juce::TextButton::buttonOnColourId, Theme::accent);
        button.onClick = [this, page] { switchToPage(page); };
        addAndMakeVisible(button);
    }
    pageButtons[0].setToggleState(true, juce::dontSendNotification);

    addAndMakeVisible(runButton);
    addAndMakeVisible(syncButton);

    // Item IDs start at 1 because a ComboBox treats ID 0 as no selection.
    rateBox.addItemList(
        juce::StringArray(ChoiceLists::seqRates, static_cast<int>(std::size(ChoiceLists::seqRates))), 1);
    addAndMakeVisible(rateBox);
    addLabel(*this, rateLabel, "Rate");
    addSlider(*this, bpmSlider, 40.0, 300.0, 0.1);
    addLabel(*this, bpmLabel, "BPM (free-run)");
    addSlider(*this, swingSlider, 0.0, 1.0, 0.001);
    addLabel(*this, swingLabel, "Swing");
    addSlider(*this, lengthSlider, 1.0, 64.0, 1.0);
    addLabel(*this, lengthLabel, "Steps");

    runLink = std::make_unique<ButtonParameterLink>(tree, ParamIDs::seqRun, runButton);
    syncLink = std::make_unique<ButtonParameterLink>(tree, ParamIDs::seqSync, syncButton);
    rateLink = std::make_unique<ComboBoxParameterLink>(tree, ParamIDs::seqRate, rateBox);
    bpmLink = std::make_unique<SliderParameterLink>(tree, ParamIDs::seqBpm, bpmSlider);
    swingLink = std::make_unique<SliderParameterLink>(tree, ParamIDs::swing, swingSlider);
    lengthLink = std::make_unique<SliderParameterLink>(tree, ParamIDs::patternLength, lengthSlider);

    addAndMakeVisible(lockButton);
    lockButton.attach(tree, ParamIDs::seqLocked);

    flatsButton.setClickingTogglesState(true);
    flatsButton.setColour(juce::TextButton::buttonOnColourId, Theme::accent);
    addAndMakeVisible(flatsButton);
    flatsLink = std::make_unique<ButtonParameterLink>(tree, ParamIDs::useFlats, flatsButton);
    // The link hears of the click first, so the names switch within the click.
    flatsButton.onClick = [this] { refreshNoteLabels(); };

    // paint covers every pixel, so the window need not paint what lies behind.
    setOpaque(true);
    // Shows page 0's columns before the first tick. A period of 33 ms gives about 30 ticks a
    // second.
    switchToPage(0);
    startTimer(33);
}

StepSequencerComponent::~StepSequencerComponent()
{
    // Stopped first, so no tick reaches a component whose members are being torn down.
    stopTimer();
}

void StepSequencerComponent::switchToPage(int page)
{
    // Out-of-range pages are clamped: -1 shows page 0 and 7 shows page 3.
    currentPage = juce::jlimit(0, StepGridLayout::pageCount - 1, page);
    // Column c belongs to page c / 16, so page 2 shows columns 32 to 47 and hides the rest.
    for (size_t c = 0; c < columns.size(); ++c)
        columns[c]->setVisible(static_cast<int>(c) / StepGridLayout::stepsPerPage == currentPage);
    for (size_t k = 0; k < pageButtons.size(); ++k)
        pageButtons[k].setToggleState(static_cast<int>(k) == currentPage, juce::dontSendNotification);
    // The highlighted position belonged to the old page's columns; -1 marks that no band is drawn
    // on the new page yet.
    highlightedStep = -1;
    repaint();
}

void StepSequencerComponent::refreshNoteLabels()
{
    // Read from the parameters' atomic values: 64 faders' own values cost a lookup each, every tick.
    const bool flats = useFlats();
    // The flats switch is read once for all the columns. Each column skips the label update when
    // its name is unchanged.
    for (size_t i = 0; i < columns.size(); ++i)
        columns[i]->showNoteName(noteClassOf(static_cast<int>(i)), flats);
}

float StepSequencerComponent::noteClassOf(int step) const
{
    // `step` indexes the per-step atomic values directly; the shown callers pass only column
    // indices.
    return ParameterAccess::plainValue(view.values.stepNoteClass[step].value);
}

bool StepSequencerComponent::useFlats() const
{
    return ParameterAccess::isOn(view.values.useFlats.value);
}
