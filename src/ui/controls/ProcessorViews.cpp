/*
 * Builds each widget's view out of the processor, handing out references and pointers into its
 * parameter tree, routing list, cached raw values and the values the engine publishes. A view
 * holds only references, so it stays valid only while the processor lives. Composite views reuse
 * the simpler builders: the filter panel and limiter meter embed a knob view, and the modulation
 * panel assembles envelope, shape and breakpoint views for both indexes.
 */
#include "ui/controls/ProcessorViews.h"

#include "core/PluginProcessor.h"

namespace ProcessorViews
{
KnobView knob(QuarvoAudioProcessor& processor)
{
    // One view serves every knob; each knob picks its own parameter and routings later by its ID.
    return { processor.parameters, processor.modMatrix, processor.uiModSourceValue };
}

// The sound panels.
FilterPanelView filterPanel(QuarvoAudioProcessor& processor)
{
    const auto& values = processor.rawValues;
    return { knob(processor), { values.osc1Route.value, values.osc2Route.value, values.subRoute.value } };
}

LimiterMeterView limiterMeter(QuarvoAudioProcessor& processor)
{
    return { knob(processor), processor.uiInputLevelDb, processor.uiOutputLevelDb,
             processor.uiGainReductionDb };
}

OscPanelView oscPanel(QuarvoAudioProcessor& processor, const juce::String& enabledParamId)
{
    // Looked up once per built view; an ID the tree does not hold gives a null pointer, which
    // ParameterAccess reads as 0.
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
    // Any non-zero index, negative too, maps to the second LFO, so e.g. an index of 3 still
    // indexes in range at 1.
    const size_t n = lfoIndex == 0 ? 0 : 1;
    const auto& raw = processor.rawValues;
    std::array<BreakpointView::Slot, CustomCurve::maxPoints> slots {};
    // Every slot up to CustomCurve::maxPoints is filled, active or not; the active setting travels
    // with each slot.
    for (size_t slot = 0; slot < slots.size(); ++slot)
        slots[slot] = { raw.lfoPtX[n][slot].value, raw.lfoPtY[n][slot].value, raw.lfoPtCurve[n][slot].value,
                        raw.lfoPtActive[n][slot].value };
    return { processor.parameters, slots, processor.uiLfoPhase[n] };
}

EnvelopeView envelope(QuarvoAudioProcessor& processor, int envIndex)
{
    const size_t n = envIndex == 0 ? 0 : 1;
    return { processor.parameters, processor.rawValues.envSustain[n].value,
             processor.rawValues.envLoop[n].value, processor.uiEnvStage[n], processor.uiEnvLevel[n] };
}

LfoShapeView lfoShape(QuarvoAudioProcessor& processor, int lfoIndex)
{
    const size_t n = lfoIndex == 0 ? 0 : 1;
    return { processor.rawValues.lfoWaveform[n].value, processor.uiLfoPhase[n] };
}

ModSourcePanelView modSourcePanel(QuarvoAudioProcessor& processor)
{
    const auto& raw = processor.rawValues;
    return { processor.parameters,
             { raw.lfoWaveform[0].value, raw.lfoWaveform[1].value },
             { raw.lfoSync[0].value, raw.lfoSync[1].value },
             { envelope(processor, 0), envelope(processor, 1) },
             { lfoShape(processor, 0), lfoShape(processor, 1) },
             { breakpoints(processor, 0), breakpoints(processor, 1) } };
}
} // namespace ProcessorViews
