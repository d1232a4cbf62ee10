#include "ui/controls/ProcessorViews.h"

#include "core/PluginProcessor.h"

namespace ProcessorViews
{
KnobView knob(QuarvoAudioProcessor& processor)
{
    return { processor.parameters, processor.modMatrix, processor.uiModSourceValue };
}

// The sound panels.
FilterPanelView filterPanel(QuarvoAudioProcessor& processor)
{
    const auto& values = processor.rawValues;
    return { knob(processor), { values.osc1Route, values.osc2Route, values.subRoute } };
}

LimiterMeterView limiterMeter(QuarvoAudioProcessor& processor)
{
    return { knob(processor), processor.uiInputLevelDb, processor.uiOutputLevelDb,
             processor.uiGainReductionDb };
}

OscPanelView oscPanel(QuarvoAudioProcessor& processor, const juce::String& enabledParamId)
{
    return { processor.parameters.getRawParameterValue(enabledParamId) };
}

StepGridView stepGrid(QuarvoAudioProcessor& processor)
{
    const auto& clock = processor.seqClock;
    return { processor.parameters, processor.rawValues, clock.currentStep, clock.running };
}

// The modulation panel and its curve views.
} // namespace ProcessorViews
