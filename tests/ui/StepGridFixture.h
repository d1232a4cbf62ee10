#pragma once

// A processor and its step grid at the size the window gives it, inside a parent that carries
// the window's style as the editor does, with the controls a test needs: parameters written as
// the host writes them, the clock's published play position, and the message loop. It is also
// the one way tests reach inside a step grid, this one or the window's: its columns' widgets,
// page buttons, flats button, the page shown, the step highlighted and the overview strip.

#include "core/PluginProcessor.h"
#include "support/MessageLoop.h"
#include "ui/controls/StepColumn.h"
#include "ui/controls/StepSequencerComponent.h"
#include "ui/style/SkeuomorphicLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The widgets of one step column.
struct StepColumnWidgets
{
    juce::Slider& noteSlider;
    juce::Slider& octaveSlider;
    juce::ToggleButton& gateButton;
    juce::ToggleButton& accentButton;
    juce::ToggleButton& slideButton;
    juce::ToggleButton& tieButton;
    juce::Label& stepLabel;
    juce::Label& noteLabel;
};

class StepGridFixture
{
public:
    StepGridFixture()
    {
        window.setLookAndFeel(&style);
        window.setSize(1288, 264);
        grid = std::make_unique<StepSequencerComponent>(processor);
        window.addAndMakeVisible(*grid);
        grid->setBounds(window.getLocalBounds());
    }

    ~StepGridFixture()
    {
        grid.reset();
        window.setLookAndFeel(nullptr);
    }

    // As a host, a preset or the randomizer writes it: plain value, listeners and host notified.
    void setParam(const juce::String& id, float plainValue) { processor.setParamNormalized(id, plainValue); }

    float param(const juce::String& id) const
    {
        return processor.parameters.getRawParameterValue(id)->load();
    }

    // What the audio thread publishes.
    void play(bool running, int currentStep)
    {
        processor.seqClock.currentStep.store(currentStep);
        processor.seqClock.running.store(running);
    }

    juce::Image snapshot() { return grid->createComponentSnapshot(grid->getLocalBounds(), true, 1.0f); }

    // Inside any step grid; `step` and `page` are clamped into range.
    static StepColumnWidgets columnOf(const StepSequencerComponent& grid, int step)
    {
        auto& c = *grid.columns[static_cast<size_t>(juce::jlimit(0, 63, step))];
        return { c.noteSlider,  c.octaveSlider, c.gateButton, c.accentButton,
                 c.slideButton, c.tieButton,    c.stepLabel,  c.noteLabel };
    }
    // Position 0..15 on the page shown of the step being played, or -1.
    static int highlightedStepOf(const StepSequencerComponent& grid) { return grid.highlightedStep; }

    // Inside this fixture's grid.
    StepColumnWidgets column(int step) const { return columnOf(*grid, step); }
    int highlightedStep() const { return highlightedStepOf(*grid); }
    int currentPage() const { return grid->currentPage; }
    juce::Rectangle<int> overviewStrip() const { return grid->layout.overviewStrip; }
    juce::Button& pageButton(int page) const
    {
        return grid->pageButtons[static_cast<size_t>(juce::jlimit(0, StepGridLayout::pageCount - 1, page))];
    }
    juce::Button& flatsButton() const { return grid->flatsButton; }

    QuarvoAudioProcessor processor;
    SkeuomorphicLookAndFeel style;
    juce::Component window;
    std::unique_ptr<StepSequencerComponent> grid;
};
