#pragma once

#include "ui/controls/LiveLevelMotion.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/controls/ProcessorViews.h"
#include "ui/controls/SharedTimer.h"
#include "ui/style/CachedPainting.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class QuarvoAudioProcessor;

// The plate behind one oscillator section (oscillator 1, oscillator 2 or the sub).
//
// Shows: a moulded plate, brighter while the section's enable parameter is on, the section's
//   title, and a filler plate on which a waveform sketch swings with the section's live level.
// Reads: the enable parameter's raw value at each paint; `levelSource` once per 33 ms tick.
// Writes: nothing. It has no controls: the owner makes the section's controls its children,
//   sets `fillerPlateArea` (and repaints) and `levelSource`.
// Message thread only.
class OscPanel : public juce::Component, private SharedTimer
{
public:
    OscPanel(QuarvoAudioProcessor& processor, const juce::String& enabledParamId, const juce::String& title);
    OscPanel(const OscPanelView& view, const juce::String& title);
    ~OscPanel() override;

    // Where the filler plate and the waveform go, in the panel's coordinates.
    juce::Rectangle<int> fillerPlateArea;
    // The section's current output level, nominally 0..1.
    std::function<float()> levelSource;

    // One 33 ms step: eases the shown level toward levelSource() and scrolls the waveform, when
    // both a level source and a filler plate exist. Repaints what looks different: the whole
    // plate when the section was switched on or off, else the filler plate while the sketch moves.
    void tick();

    void paint(juce::Graphics& g) override;

private:
    friend class OscPanelFixture;

    void timerCallback() override;
    bool isSectionOn() const;

    OscPanelView view;
    juce::String title;
    LiveLevelMotion motion;
    // Whether the tick last asked for the plate lit or dim.
    RequestedState<bool> requestedOn;
    // The plate and filler plate, kept as last drawn for `plateOn` and `plateFillerArea`.
    CachedPainting plate;
    bool plateOn = false;
    juce::Rectangle<int> plateFillerArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OscPanel)
};
