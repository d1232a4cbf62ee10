#include "ui/controls/ProcessorViews.h"

#include "core/PluginProcessor.h"

namespace ProcessorViews
{
KnobView knob(QuarvoAudioProcessor& processor)
{
    return { processor.parameters, processor.modMatrix, processor.uiModSourceValue };
}
} // namespace ProcessorViews
