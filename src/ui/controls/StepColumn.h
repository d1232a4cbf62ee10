#pragma once

#include "ui/controls/StepSequencerComponent.h"

// One step of the grid: its note fader and name, octave slider, gate/accent/slide/tie pads and
// number, bound to the step's six parameters. A plain holder: the widgets are children of the
// grid, which shows, hides and places them. Message thread only.
struct StepSequencerComponent::StepColumn
{
    // Builds the widgets hidden, adds them to `grid` and binds them to step `step`'s parameters.
    StepColumn(juce::AudioProcessorValueTreeState& tree, int step, juce::LookAndFeel& ledStyle,
               juce::Component& grid);

    void setVisible(bool shouldBeVisible);
    void setBounds(const StepGridLayout::ColumnCells& cells);
    // Names the step's note (its "_noteClass" value, which the fader shows); the label repaints
    // only when its text changes.
    void showNoteName(float noteClass, bool useFlats);
    // The pads' style goes before the grid's does.
    void clearStyles();

    // Declaration order is destruction order reversed: the attachments go first.
    juce::Slider noteSlider { juce::Slider::LinearVertical, juce::Slider::NoTextBox };
    juce::Slider octaveSlider { juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight };
    juce::ToggleButton gateButton { "G" };
    juce::ToggleButton accentButton { "A" };
    juce::ToggleButton slideButton { "S" };
    juce::ToggleButton tieButton { "T" };
    juce::Label stepLabel;
    juce::Label noteLabel;
    std::unique_ptr<SliderAttachment> noteAttachment;
    std::unique_ptr<SliderAttachment> octaveAttachment;
    std::unique_ptr<ButtonAttachment> gateAttachment;
    std::unique_ptr<ButtonAttachment> accentAttachment;
    std::unique_ptr<ButtonAttachment> slideAttachment;
    std::unique_ptr<ButtonAttachment> tieAttachment;

private:
    template <typename Fn>
    void forEachWidget(Fn&& fn);

    // The pitch class the label names, plus 12 when named with flats; -1 before the first name.
    // The timer asks 30 times a second: this keeps the unchanged ones from building a string.
    int shownName = -1;
};
