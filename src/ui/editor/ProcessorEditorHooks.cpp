// The processor's members that belong to the window: they are declared with the processor and
// defined here, so that the processor's own sources need no GUI code.
#include "core/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/Preferences.h"
#include "ui/editor/ZoomableEditor.h"

juce::AudioProcessorEditor* QuarvoAudioProcessor::createEditor()
{
    auto editor = std::make_unique<QuarvoAudioProcessorEditor>(*this);
    return new ZoomableEditor(*this, std::move(editor));
}

juce::File QuarvoAudioProcessor::getCustomPresetsDirectory() const
{
    auto folder = Preferences::settingsFolder().getChildFile("CustomPresets");
    folder.createDirectory();
    return folder;
}

void QuarvoAudioProcessor::setUiScalePercent(int percent)
{
    Preferences::writeZoomPercent(percent);
}
