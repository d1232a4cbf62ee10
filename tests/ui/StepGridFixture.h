#pragma once

// A processor and its step grid at the size the window gives it, inside a parent that carries
// the window's style as the editor does, with the controls a test needs: parameters written as
// the host writes them, the clock's published play position, and the message loop.

#include "core/PluginProcessor.h"
#include "support/MessageLoop.h"
#include "ui/controls/StepColumn.h"
#include "ui/controls/StepSequencerComponent.h"
#include "ui/style/SkeuomorphicLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

template <typename Grid = StepSequencerComponent>
class StepGridFixtureOf
{
public:
    StepGridFixtureOf()
    {
        window.setLookAndFeel(&style);
        window.setSize(1288, 264);
        grid = std::make_unique<Grid>(processor);
        window.addAndMakeVisible(*grid);
        grid->setBounds(window.getLocalBounds());
    }

    ~StepGridFixtureOf()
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

    // Runs the message loop (and so the grid's timer) until `done` holds; false after 3 s.
    static bool pumpUntil(const std::function<bool()>& done)
    {
        const auto end = juce::Time::getMillisecondCounter() + 3000;
        while (!done())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            MessageLoop::runFor(2);
        }
        return true;
    }
    static void pumpFor(int ms) { MessageLoop::runFor(ms); }

    juce::Image snapshot() { return grid->createComponentSnapshot(grid->getLocalBounds(), true, 1.0f); }

    const StepColumn& column(int step) const { return grid->getColumn(step); }

    QuarvoAudioProcessor processor;
    SkeuomorphicLookAndFeel style;
    juce::Component window;
    std::unique_ptr<Grid> grid;
};

using StepGridFixture = StepGridFixtureOf<>;
