#pragma once

#include "ui/controls/LivePicture.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/controls/ProcessorViews.h"
#include "ui/controls/SharedTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class QuarvoAudioProcessor;

// One modulation envelope as a schematic ADSR curve in its source colour, with three handles
// (attack, decay-and-sustain, release), a "LOOPING" tag and a dot where the envelope is now.
// The corners stand at fixed fractions of the width; only the sustain level moves one. Times are
// set by horizontal drags measured against those fixed places.
// Reads: through its view, "env<n>_sustain" and "env<n>_loop" (raw values) and the envelope's
// published stage and level, on every tick, paint and mouse event.
// Writes: the dragged handle's parameters, directly (listeners and host notified, no gesture),
// each through a writer found once.
// Message thread only; checks every 33 ms, repainting the whole view when the curve, the tag or
// the dragged handle changed and only the dot's old and new places when just the dot moved.
class EnvelopeCurveView : public juce::Component, private SharedTimer
{
public:
    EnvelopeCurveView(QuarvoAudioProcessor& processor, int envIndex);
    // `view` holds the values of envelope envIndex; the index names its parameters and picks
    // the colour.
    EnvelopeCurveView(const EnvelopeView& view, int envIndex);
    ~EnvelopeCurveView() override;

    // "env<n>" + field, e.g. "env1_sustain" for EnvField::sustain.
    juce::String paramID(const char* field) const;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

private:
    friend class EnvelopeCurveViewTest; // the tests' one way in

    enum Handle
    {
        noHandle = 0,
        attackHandle = 1,
        decaySustainHandle = 2,
        releaseHandle = 3
    };

    // What the picture under the dot shows.
    struct Picture
    {
        float sustain = -1.0f;
        bool looping = false;
        int dragHandle = noHandle;

        bool operator==(const Picture& other) const
        {
            return sustain == other.sustain && looping == other.looping && dragHandle == other.dragHandle;
        }
    };

    void timerCallback() override;
    float sustainLevel() const;
    Picture readPicture() const;
    void paintPicture(juce::Graphics& g, const Picture& shown) const;
    std::optional<juce::Point<float>> dotCentre(float sustain) const;

    EnvelopeView view;
    int envIndex;
    // What the handles write, in normalised values.
    ParameterAccess::WritableParameter attackParameter, decayParameter, sustainParameter, releaseParameter;
    int dragHandle = noHandle;
    LivePicture<Picture> picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EnvelopeCurveView)
};
