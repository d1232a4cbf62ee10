#pragma once

#include "engine/ModMatrix.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class QuarvoAudioProcessor;
struct RawParameterValues;

// What each widget sees of the processor: the parameters it binds, reads and writes, and the
// values the audio thread publishes for it, as const atomics, so that the compiler holds the
// window to reading those and never writing them. ProcessorViews.cpp builds each view from the
// processor and is the only widget file that knows the processor; a widget test can build a view
// on a bare parameter tree. Message thread.

// A modulatable knob: its parameter through the tree, its routings in the routing list, and the
// four sources' published values for the dots.
struct KnobView
{
    juce::AudioProcessorValueTreeState& parameters;
    ModMatrix& routingList;
    const std::atomic<float> (&sourceValues)[4];
};

// The sound panels: filter panel, oscillator plates, limiter meter, step grid.

// The filter panel: its ten knobs, and its padlock bound to the tree in `knobs`; the values of
// the three sources' routes (oscillator 1, oscillator 2, sub), which it writes through the tree.
struct FilterPanelView
{
    KnobView knobs;
    std::array<const std::atomic<float>*, 3> routes;
};

// The limiter meter: its threshold knob, and its padlock bound to the tree in `knobs`; the levels
// the engine publishes for it, in decibels.
struct LimiterMeterView
{
    KnobView knobs;
    const std::atomic<float>& inputLevelDb;
    const std::atomic<float>& outputLevelDb;
    const std::atomic<float>& gainReductionDb;
};

// An oscillator section's plate: its enable parameter's value, which lights the plate. The
// owner hands it the section's level.
struct OscPanelView
{
    const std::atomic<float>* enabled;
};

// The step grid: its controls bind to `parameters`; it reads the steps' note classes, gates and
// accents and "useFlats" in `values`, and where the sequencer plays from the clock's published
// step and running flag.
struct StepGridView
{
    juce::AudioProcessorValueTreeState& parameters;
    const RawParameterValues& values;
    const std::atomic<int>& currentStep;
    const std::atomic<bool>& running;
};

// The modulation panel and its curve views.

namespace ProcessorViews
{
KnobView knob(QuarvoAudioProcessor& processor);

// The sound panels.
FilterPanelView filterPanel(QuarvoAudioProcessor& processor);
LimiterMeterView limiterMeter(QuarvoAudioProcessor& processor);
OscPanelView oscPanel(QuarvoAudioProcessor& processor, const juce::String& enabledParamId);
StepGridView stepGrid(QuarvoAudioProcessor& processor);

// The modulation panel and its curve views.
} // namespace ProcessorViews
