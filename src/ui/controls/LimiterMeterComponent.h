#pragma once

#include "ui/controls/ModulatableKnob.h"
#include "ui/controls/PadlockToggle.h"
#include "ui/controls/ProcessorViews.h"
#include "ui/controls/SharedTimer.h"
#include "ui/style/CachedPainting.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class QuarvoAudioProcessor;

// The limiter panel: threshold knob, padlock, and the meters IN (peak before the limiter), OUT
// (peak after it) and GR (gain reduction).
//
// Shows: the three levels with a falling peak (a rise at once, a fall of 1.2 dB per tick).
// Reads: the engine's uiInputLevelDb, uiOutputLevelDb and uiGainReductionDb, without a lock,
//   once per 33 ms tick.
// Writes: "limiterThreshold" and "limiterLocked", through the knob and the padlock's parameter link.
// Message thread only.
class LimiterMeterComponent : public juce::Component, private SharedTimer
{
public:
    explicit LimiterMeterComponent(QuarvoAudioProcessor& processor);
    explicit LimiterMeterComponent(const LimiterMeterView& view);
    ~LimiterMeterComponent() override;

    enum Meter
    {
        inputMeter = 0,
        outputMeter = 1,
        gainReductionMeter = 2
    };

    // One 33 ms step: reads the three engine values, lets the shown ones follow and repaints the
    // meters if that changed them.
    void tick();

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    friend class LimiterMeterFixture;

    void timerCallback() override;

    LimiterMeterView view;
    std::unique_ptr<ModulatableKnob> thresholdKnob;
    std::array<float, 3> shownLevelDb { -100.0f, -100.0f, 0.0f };
    std::array<juce::Rectangle<int>, 3> meterAreas;
    PadlockToggle lockButton;
    CachedPainting plate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LimiterMeterComponent)
};
