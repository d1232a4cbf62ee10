#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class QuarvoAudioProcessor;

// One cycle of an LFO's standard waveform (sine, triangle, saw, saw down, square) in the LFO's
// colour, with a dot at the LFO's phase; the two random waveforms show their name instead.
// A display only: no mouse handling.
// Reads: "lfo<n>_waveform" by ID and the published uiLfoPhase, on every paint.
// Writes: nothing. Message thread only; repaints every 33 ms.
class LfoShapePreview : public juce::Component, private juce::Timer
{
public:
    LfoShapePreview(QuarvoAudioProcessor& processor, int lfoIndex);
    ~LfoShapePreview() override;

    // The drawn value (-1..1) of a standard waveform (index 0..4) at phase t; 0 for the others.
    static float waveformValue(int waveform, float t);

    void paint(juce::Graphics& g) override;

private:
    void timerCallback() override;

    QuarvoAudioProcessor& processor;
    int lfoIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LfoShapePreview)
};
