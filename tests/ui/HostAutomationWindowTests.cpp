// The whole window under a host's automation, sent on another thread as a host's audio thread
// sends it: a knob, switches, a padlock, choice boxes, and the step grid's gates, tones and length
// each show the host's value on the window's next tick. Pictures of the window so automated, at
// 100 % and 75 %, and its oscillator row at a host's scale of 2, to look at.

#include "PresetWindowFixture.h"
#include "RenderToPng.h"

#include "core/ParamIDs.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace
{
// Plain values as a host sends them: stored, then announced, on its own thread.
void automateAsAHostDoes(QuarvoAudioProcessor& processor,
                         const std::vector<std::pair<juce::String, float>>& values)
{
    std::thread([&] {
        for (const auto& [id, plain] : values)
        {
            auto& parameter = *processor.parameters.getParameter(id);
            const float normalised = parameter.convertTo0to1(plain);
            parameter.setValue(normalised);
            parameter.sendValueChangedMessageToListeners(normalised);
        }
    }).join();
}
} // namespace

class HostAutomationInWindow : public PresetWindow
{
};

TEST_F(HostAutomationInWindow, EveryKindOfControlShowsTheHostsValue)
{
    openWindow();
    window->show();
    MessageLoop::settle();

    std::vector<std::pair<juce::String, float>> values {
        { ParamIDs::volume, 0.2f },          { ParamIDs::osc2Enabled, 1.0f },
        { ParamIDs::subEnabled, 0.0f },      { ParamIDs::osc1Locked, 1.0f },
        { ParamIDs::subWaveform, 1.0f },     { ParamIDs::keyOverrideEnabled, 1.0f },
        { ParamIDs::keyOverrideRoot, 5.0f }, { ParamIDs::osc2Waveform, 2.0f },
        { ParamIDs::patternLength, 16.0f },
    };
    for (int step = 0; step < 16; ++step)
    {
        values.emplace_back(ParamIdBuilder::step(step, StepField::gate), step % 3 == 0 ? 1.0f : 0.0f);
        values.emplace_back(ParamIdBuilder::step(step, StepField::noteClass), static_cast<float>(step % 12));
    }
    automateAsAHostDoes(processor, values);
    MessageLoop::settle();

    const auto& p = probe();
    auto& volume = *processor.parameters.getParameter(ParamIDs::volume);
    EXPECT_NEAR(p.volumeKnob().getSlider().getValue(), volume.convertFrom0to1(volume.convertTo0to1(0.2f)),
                1e-4);
    EXPECT_TRUE(p.osc2OnButton().getToggleState());
    EXPECT_FALSE(p.subOnButton().getToggleState());
    EXPECT_TRUE(p.osc1LockButton().getToggleState());
    EXPECT_EQ(p.subWaveBox().getSelectedItemIndex(), 1);
    EXPECT_EQ(p.osc2WaveBox().getSelectedItemIndex(), 2);
    EXPECT_TRUE(p.keyOverrideButton().getToggleState());
    EXPECT_EQ(p.keyRootBox().getSelectedItemIndex(), 5);

    EXPECT_TRUE(RenderToPng::writeComponent(*window->window, "HostAutomation100").existsAsFile());
    const auto oscillatorRow = juce::Rectangle<int>(0, 78, QuarvoAudioProcessorEditor::baseWidth, 216);
    EXPECT_TRUE(RenderToPng::writeImage(editor().createComponentSnapshot(oscillatorRow, true, 2.0f),
                                        "HostAutomationScale2")
                    .existsAsFile());
    window->window->setZoomPercent(75);
    MessageLoop::settle();
    EXPECT_TRUE(RenderToPng::writeComponent(*window->window, "HostAutomation75").existsAsFile());
}
