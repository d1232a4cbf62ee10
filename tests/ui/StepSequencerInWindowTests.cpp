// The step grid in the plug-in window: built with the processor, first among the panels, and
// following the sequencer as it plays.

#include "EditorFixture.h"
#include "RenderToPng.h"
#include "StepGridFixture.h"

#include <gtest/gtest.h>

namespace
{
class StepSequencerInWindow : public ::testing::Test
{
protected:
    void SetUp() override { EditorFixture::rememberZoom(100); }
};

TEST_F(StepSequencerInWindow, IsTheLowestPanelAndEditsTheWindowsProcessor)
{
    QuarvoAudioProcessor processor;
    EditorFixture::OpenWindow open(processor);
    auto& e = open.editor();
    const EditorProbe probe { e };
    ASSERT_GT(e.getNumChildComponents(), 0);
    EXPECT_EQ(e.getChildComponent(0), &probe.stepSequencer());
    EXPECT_TRUE(probe.stepSequencer().isVisible());
    EXPECT_EQ(&probe.stepSequencer().getLookAndFeel(), &probe.skeuoLookAndFeel());

    processor.setParamNormalized(ParamIdBuilder::step(63, "_tie"), 1.0f);
    EXPECT_TRUE(StepGridFixture::columnOf(probe.stepSequencer(), 63).tieButton.getToggleState());
}

TEST_F(StepSequencerInWindow, FollowsThePlayingSequencerAndRenders)
{
    QuarvoAudioProcessor processor;
    processor.applyPreset(processor.factoryPresets[4]);
    processor.setParamNormalized(ParamIDs::seqSync, 0.0f);
    processor.setParamNormalized(ParamIDs::seqRun, 1.0f);
    EditorFixture::OpenWindow open(processor);
    auto& grid = open.probe().stepSequencer();

    // The audio thread's part, played here: blocks until the clock stands on step 3 (the fourth).
    processor.prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(2, 256);
    juce::MidiBuffer midi;
    for (int block = 0; block < 2000 && processor.seqClock.currentStep.load() != 3; ++block)
        processor.processBlock(buffer, midi);
    ASSERT_EQ(processor.seqClock.currentStep.load(), 3);
    ASSERT_TRUE(processor.seqClock.running.load());

    MessageLoop::settle(); // the grid's next tick shows it
    EXPECT_EQ(StepGridFixture::highlightedStepOf(grid), 3);
    ASSERT_TRUE(RenderToPng::writeComponent(*open.window, "window-100-step-grid-playing").existsAsFile());
}
} // namespace
