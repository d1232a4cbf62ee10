#pragma once

#include "ui/controls/ButtonParameterLink.h"
#include "ui/controls/SliderParameterLink.h"
#include "ui/controls/StepGridLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// One step of the grid: its note fader and name, octave slider, gate/accent/slide/tie pads and
// number, bound to the step's six parameters. A plain holder: the widgets are children of the
// component given at construction, which shows, hides and places them through the column.
// Message thread only.
class StepColumn
{
public:
    // Builds the widgets hidden, adds them to `grid` and binds them to step `step`'s parameters.
    // The pads draw with `ledStyle`, which must outlive the column.
    StepColumn(juce::AudioProcessorValueTreeState& tree, int step, juce::LookAndFeel& ledStyle,
               juce::Component& grid);
    // Takes the pads' style off them before they go.
    ~StepColumn();

    void setVisible(bool shouldBeVisible);
    void setBounds(const StepGridLayout::ColumnCells& cells);
    // Names the step's note (its note-class value, which the fader shows); the label repaints
    // only when its text changes.
    void showNoteName(float noteClass, bool useFlats);

private:
    friend class StepGridFixture;

    template <typename Fn>
    void forEachWidget(Fn&& fn);

    // Declaration order is destruction order reversed: the links go first.
    juce::Slider noteSlider { juce::Slider::LinearVertical, juce::Slider::NoTextBox };
    juce::Slider octaveSlider { juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight };
    juce::ToggleButton gateButton { "G" };
    juce::ToggleButton accentButton { "A" };
    juce::ToggleButton slideButton { "S" };
    juce::ToggleButton tieButton { "T" };
    juce::Label stepLabel;
    juce::Label noteLabel;
    std::unique_ptr<SliderParameterLink> noteLink;
    std::unique_ptr<SliderParameterLink> octaveLink;
    std::unique_ptr<ButtonParameterLink> gateLink;
    std::unique_ptr<ButtonParameterLink> accentLink;
    std::unique_ptr<ButtonParameterLink> slideLink;
    std::unique_ptr<ButtonParameterLink> tieLink;

    // The pitch class the label names, plus 12 when named with flats; -1 before the first name.
    // The timer asks 30 times a second: this keeps the unchanged ones from building a string.
    int shownName = -1;

    JUCE_DECLARE_NON_COPYABLE(StepColumn)
};
