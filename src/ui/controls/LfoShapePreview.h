#pragma once

#include "ui/controls/LivePicture.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/controls/ProcessorViews.h"
#include "ui/controls/SharedTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class QuarvoAudioProcessor;

// One cycle of an LFO's standard waveform (sine, triangle, saw, saw down, square) in the LFO's
// colour, with a dot at the LFO's phase; the two random waveforms show their name instead.
// A display only: no mouse handling.
// Reads: through its view, its LFO's "lfo<n>_waveform" (a raw value) and the phase the engine
// publishes, on every tick and paint.
// Writes: nothing. Message thread only; checks every 33 ms, repainting the whole view when the
// waveform changed and only the dot's old and new places when just the phase did.
class LfoShapePreview : public juce::Component, private SharedTimer
{
public:
    LfoShapePreview(QuarvoAudioProcessor& processor, int lfoIndex);
    // `view` holds the values of LFO lfoIndex; the index picks the colour.
    LfoShapePreview(const LfoShapeView& view, int lfoIndex);
    ~LfoShapePreview() override;

    // The drawn value (-1..1) of a standard waveform (index 0..4) at phase t; 0 for the others.
    static float waveformValue(int waveform, float t);

    void paint(juce::Graphics& g) override;

private:
    friend class LfoShapePreviewTest; // the tests' one way in

    void timerCallback() override;

    // Where the curve runs: x 6 to 6 + innerWidth, values up to 0.48 of the inner height either
    // way from the centre line.
    struct Geometry
    {
        static constexpr float left = 6.0f;
        static constexpr float curveHeightShare = 0.48f;
        float innerWidth = 0.0f;
        float innerHeight = 0.0f;
        float midY = 6.0f;

        juce::Point<float> pointAt(int waveform, float t) const;
    };

    Geometry geometry() const;
    int readWaveform() const;
    // Everything but the dot: the well, the centre line and the curve or the waveform's name.
    void paintPicture(juce::Graphics& g, int waveform) const;
    std::optional<juce::Point<float>> dotCentre(int waveform) const;

    LfoShapeView view;
    int lfoIndex;
    LivePicture<int> picture; // keyed by the waveform

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LfoShapePreview)
};
