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
BreakpointView breakpoints(QuarvoAudioProcessor& processor, int lfoIndex)
{
    const size_t n = lfoIndex == 0 ? 0 : 1;
    const auto& raw = processor.rawValues;
    std::array<BreakpointView::Slot, CustomCurve::maxPoints> slots {};
    for (size_t slot = 0; slot < slots.size(); ++slot)
        slots[slot] = { raw.lfoPtX[n][slot], raw.lfoPtY[n][slot], raw.lfoPtCurve[n][slot],
                        raw.lfoPtActive[n][slot] };
    return { processor.parameters, slots, processor.uiLfoPhase[n] };
}

EnvelopeView envelope(QuarvoAudioProcessor& processor, int envIndex)
{
    const size_t n = envIndex == 0 ? 0 : 1;
    return { processor.parameters, processor.rawValues.envSustain[n], processor.rawValues.envLoop[n],
             processor.uiEnvStage[n], processor.uiEnvLevel[n] };
}

LfoShapeView lfoShape(QuarvoAudioProcessor& processor, int lfoIndex)
{
    const size_t n = lfoIndex == 0 ? 0 : 1;
    return { processor.rawValues.lfoWaveform[n], processor.uiLfoPhase[n] };
}

ModSourcePanelView modSourcePanel(QuarvoAudioProcessor& processor)
{
    const auto& raw = processor.rawValues;
    return { processor.parameters,
             { raw.lfoWaveform[0], raw.lfoWaveform[1] },
             { raw.lfoSync[0], raw.lfoSync[1] },
             { envelope(processor, 0), envelope(processor, 1) },
             { lfoShape(processor, 0), lfoShape(processor, 1) },
             { breakpoints(processor, 0), breakpoints(processor, 1) } };
}
} // namespace ProcessorViews
