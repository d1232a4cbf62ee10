#pragma once

// The one way tests reach inside a limiter meter, their own or the window's: the threshold knob,
// the padlock, where the three meters lie and the levels they show.

#include "ui/controls/LimiterMeterComponent.h"

class LimiterMeterFixture
{
public:
    explicit LimiterMeterFixture(LimiterMeterComponent& meterToReach)
        : meter(meterToReach)
    {
    }

    // In decibels, in the order IN, OUT, GR.
    const std::array<float, 3>& shownLevels() const { return meter.shownLevelDb; }
    const std::array<juce::Rectangle<int>, 3>& meterAreas() const { return meter.meterAreas; }
    ModulatableKnob& thresholdKnob() const { return *meter.thresholdKnob; }
    juce::ToggleButton& lockButton() const { return meter.lockButton; }

private:
    LimiterMeterComponent& meter;
};
