#pragma once

#include "ui/controls/ButtonParameterLink.h"
#include "ui/controls/ComboBoxParameterLink.h"
#include "ui/controls/PadlockToggle.h"
#include "ui/controls/ProcessorViews.h"
#include "ui/controls/SharedTimer.h"
#include "ui/controls/SliderParameterLink.h"
#include "ui/controls/StepGridLayout.h"
#include "ui/controls/StepGridRepaint.h"
#include "ui/style/CachedPainting.h"
#include "ui/style/LedButtonLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class QuarvoAudioProcessor;
class StepColumn;

// The 64-step pattern, shown 16 steps a page, with the sequencer's settings in a row above it
// (run, sync, pages, rate, swing, length, free-running tempo, lock, sharp/flat names), a strip of
// all 64 steps' gates, and where the sequencer is playing (a band behind the column, a mark in the
// strip, a dot on the page's button).
// Reads: the step and transport parameters through its parameter links, "useFlats" and the steps'
// gates and accents through the parameters' atomic values, and the play position only through
// the sequencer clock's published `running` and `currentStep` (never the engine's step copy).
// Thread: message thread. A 33 ms timer re-reads all of it and repaints only what changed.
// Writes: the step and sequencer parameters, only through its parameter links.
class StepSequencerComponent : public juce::Component, private SharedTimer
{
public:
    explicit StepSequencerComponent(QuarvoAudioProcessor& processor);
    explicit StepSequencerComponent(const StepGridView& view);
    ~StepSequencerComponent() override;

    // Shows page `page` (clamped to 0..3) and nothing of the others.
    void switchToPage(int page);

    // Names every column's note, shown or hidden, by its fader and "useFlats".
    void refreshNoteLabels();

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

private:
    friend class StepGridFixture;

    void timerCallback() override;

    bool useFlats() const;
    float noteClassOf(int step) const;
    int readPlayedStep() const;
    StepOverviewStrip::State readStrip(int playedStep) const;

    // Declaration order is destruction order reversed: links go before the widgets they
    // bind, and the styles outlive every widget that draws with them.
    LedButtonLookAndFeel ledLookAndFeel;
    StepGridView view;
    std::array<std::unique_ptr<StepColumn>, 64> columns;
    std::array<juce::TextButton, StepGridLayout::pageCount> pageButtons;
    int currentPage = 0;
    juce::ToggleButton runButton { "Run" };
    juce::ToggleButton syncButton { "Sync" };
    PadlockToggle lockButton;
    juce::TextButton flatsButton { "b/#" };
    std::unique_ptr<ButtonParameterLink> flatsLink;
    juce::ComboBox rateBox;
    juce::Slider bpmSlider { juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight };
    juce::Slider swingSlider { juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight };
    juce::Slider lengthSlider { juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight };
    juce::Label rateLabel, bpmLabel, swingLabel, lengthLabel;
    std::unique_ptr<ButtonParameterLink> runLink;
    std::unique_ptr<ButtonParameterLink> syncLink;
    std::unique_ptr<ComboBoxParameterLink> rateLink;
    std::unique_ptr<SliderParameterLink> bpmLink;
    std::unique_ptr<SliderParameterLink> swingLink;
    std::unique_ptr<SliderParameterLink> lengthLink;
    int highlightedStep = -1;

    // Where everything sits at the current size, the overview strip included.
    StepGridLayout::Grid layout;
    // The background and plate, kept between frames: a band or strip repaint copies them.
    CachedPainting plate;
    // What the last tick put on show besides the band, so that the next repaints only what differs.
    int shownPlayedPage = -1;
    StepOverviewStrip::State shownStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StepSequencerComponent)
};
