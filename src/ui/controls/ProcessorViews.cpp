#include "ui/controls/ProcessorViews.h"

#include "core/PluginProcessor.h"

namespace ProcessorViews
{
KnobView knob(QuarvoAudioProcessor& processor)
{
    return { processor.parameters, processor.modMatrix, processor.uiModSourceValue };
}

// The sound panels.

// The modulation panel and its curve views.
} // namespace ProcessorViews
