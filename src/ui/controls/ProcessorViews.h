#pragma once

#include "engine/CustomCurve.h"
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

// An LFO's breakpoint editor: the tree it writes the breakpoints through, each breakpoint slot's
// four settings, and the phase the engine publishes for the LFO.
struct BreakpointView
{
    struct Slot
    {
        const std::atomic<float>* x;
        const std::atomic<float>* y;
        const std::atomic<float>* curve;
        const std::atomic<float>* active;
    };

    juce::AudioProcessorValueTreeState& parameters;
    std::array<Slot, CustomCurve::maxPoints> slots;
    const std::atomic<float>& phase;
};

// An envelope's curve view: the tree it writes the envelope's times and sustain through, its
// sustain and loop settings, and the stage and level the engine publishes for it.
struct EnvelopeView
{
    juce::AudioProcessorValueTreeState& parameters;
    const std::atomic<float>* sustain;
    const std::atomic<float>* loop;
    const std::atomic<int>& stage;
    const std::atomic<float>& level;
};

// An LFO's shape preview: its waveform setting and the phase the engine publishes for it.
struct LfoShapeView
{
    const std::atomic<float>* waveform;
    const std::atomic<float>& phase;
};

// The modulation panel: the tree its controls bind to, the LFOs' waveform and sync settings that
// decide which view and rate control it shows, and the views of its curve views.
struct ModSourcePanelView
{
    juce::AudioProcessorValueTreeState& parameters;
    std::array<const std::atomic<float>*, 2> lfoWaveforms;
    std::array<const std::atomic<float>*, 2> lfoSyncs;
    std::array<EnvelopeView, 2> envelopes;
    std::array<LfoShapeView, 2> lfoShapes;
    std::array<BreakpointView, 2> breakpoints;
};

namespace ProcessorViews
{
KnobView knob(QuarvoAudioProcessor& processor);

// The sound panels.
FilterPanelView filterPanel(QuarvoAudioProcessor& processor);
LimiterMeterView limiterMeter(QuarvoAudioProcessor& processor);
OscPanelView oscPanel(QuarvoAudioProcessor& processor, const juce::String& enabledParamId);
StepGridView stepGrid(QuarvoAudioProcessor& processor);

// The modulation panel and its curve views. An index of 0 picks the first LFO or envelope, any
// other index the second.
BreakpointView breakpoints(QuarvoAudioProcessor& processor, int lfoIndex);
EnvelopeView envelope(QuarvoAudioProcessor& processor, int envIndex);
LfoShapeView lfoShape(QuarvoAudioProcessor& processor, int lfoIndex);
ModSourcePanelView modSourcePanel(QuarvoAudioProcessor& processor);
} // namespace ProcessorViews
