// The modulation source panel: which source's view and controls it shows, how it follows the
// waveform and sync settings, its layout, and pictures of it for a person to look at.

#include "ModSourcePanelFixture.h"
#include "RenderToPng.h"
#include "core/ParamIDs.h"
#include "support/ProcessorHelpers.h"
#include "ui/style/Theme.h"

#include <gtest/gtest.h>

namespace
{
// Builds the expected visibility for n widgets that must all be shown or all hidden.
const std::vector<bool> all(size_t n, bool value)
{
    return std::vector<bool>(n, value);
}

TEST_F(ModSourcePanelTest, OpensOnLfo1WithItsPreviewAndControls)
{
    // The panel opens on source 0, the first LFO.
    EXPECT_EQ(selectedSource(), 0);
    const char* const names[] = { "LFO1", "LFO2", "ENV1", "ENV2" };
    for (int source = 0; source < 4; ++source)
    {
        EXPECT_EQ(tab(source).getButtonText(), names[source]);
        EXPECT_EQ(tab(source).getToggleState(), source == 0);
        // Each tab's "on" colour is its source's theme colour.
        EXPECT_EQ(tab(source).findColour(juce::TextButton::buttonOnColourId), Theme::modSourceColour(source));
    }

    // In views() order, only LFO 1's preview shows.
    EXPECT_EQ(visibilityOf(views()), (std::vector<bool> { false, false, true, false, false, false }));
    EXPECT_EQ(visibilityOf(widgetsOf(lfoControls(0))), all(6, true));
    EXPECT_TRUE(lfoControls(0).syncRateBox.isVisible()) << "LFOs start synced";
    EXPECT_FALSE(lfoControls(0).rateKnob.isVisible());
    EXPECT_EQ(visibilityOf(widgetsOf(lfoControls(1))), all(6, false));
    EXPECT_EQ(visibilityOf(widgetsOf(envControls(0))), all(8, false));
    EXPECT_EQ(visibilityOf(widgetsOf(envControls(1))), all(8, false));
}

TEST_F(ModSourcePanelTest, EachTabShowsOnlyItsSourcesViewAndControls)
{
    // LFO 2's sync is turned off first, so selecting it should show the rate knob rather than the
    // note-length box.
    setPlain(ParamIdBuilder::lfo(1, "_sync"), 0.0f);

    clickTab(1);
    EXPECT_EQ(selectedSource(), 1);
    // Index 3 of views() is LFO 2's preview.
    EXPECT_EQ(visibilityOf(views()), (std::vector<bool> { false, false, false, true, false, false }));
    EXPECT_EQ(visibilityOf(widgetsOf(lfoControls(1))), all(6, true));
    EXPECT_TRUE(lfoControls(1).rateKnob.isVisible());
    EXPECT_FALSE(lfoControls(1).syncRateBox.isVisible());
    EXPECT_EQ(visibilityOf(widgetsOf(lfoControls(0))), all(6, false));
    // The hidden LFO's note-length box is hidden too, although that LFO is still synced; the rate
    // knob and the box lie outside widgetsOf and are checked apart.
    EXPECT_FALSE(lfoControls(0).syncRateBox.isVisible());

    clickTab(3);
    // Tab 3 is the second envelope, shown by envView(1), which is index 1 of views().
    EXPECT_EQ(visibilityOf(views()), (std::vector<bool> { false, true, false, false, false, false }));
    EXPECT_EQ(visibilityOf(widgetsOf(envControls(1))), all(8, true));
    EXPECT_EQ(visibilityOf(widgetsOf(envControls(0))), all(8, false));
    for (int n = 0; n < 2; ++n)
    {
        EXPECT_EQ(visibilityOf(widgetsOf(lfoControls(n))), all(6, false)) << "no LFO widget stays, LFO " << n;
        EXPECT_FALSE(lfoControls(n).rateKnob.isVisible());
        EXPECT_FALSE(lfoControls(n).syncRateBox.isVisible());
    }
    for (int source = 0; source < 4; ++source)
        EXPECT_EQ(tab(source).getToggleState(), source == 3);

    clickTab(3);
    EXPECT_EQ(selectedSource(), 3) << "clicking the selected tab keeps it";
    EXPECT_TRUE(tab(3).getToggleState());

    clickTab(2);
    // Tab 2 shows the first envelope, index 0 of views().
    EXPECT_EQ(visibilityOf(views()), (std::vector<bool> { true, false, false, false, false, false }));
    EXPECT_EQ(visibilityOf(widgetsOf(envControls(0))), all(8, true));
}

TEST_F(ModSourcePanelTest, EnvelopeKnobsAreLabelledAdsrInTheirEnvelopesColour)
{
    for (int n = 0; n < 2; ++n)
    {
        auto& c = envControls(n);
        const juce::Label* labels[] = { &c.attackLabel, &c.decayLabel, &c.sustainLabel, &c.releaseLabel };
        const juce::Slider* knobs[] = { &c.attack, &c.decay, &c.sustain, &c.release };
        const char* const captions[] = { "A", "D", "S", "R" };
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(labels[i]->getText(), captions[i]);
            // The envelopes are sources 2 and 3, so envelope n takes modSourceColour(2 + n).
            EXPECT_EQ(knobs[i]->findColour(juce::Slider::rotarySliderFillColourId),
                      Theme::modSourceColour(2 + n));
        }
    }
    // The knobs follow their parameters.
    setPlain(ParamIdBuilder::env(1, "_sustain"), 0.25f);
    // No tick is waited for here: the knob already reads the value the parameter was given.
    EXPECT_DOUBLE_EQ(envControls(1).sustain.getValue(), 0.25);
}

TEST_F(ModSourcePanelTest, ChoosingCustomSwapsThePreviewForTheBreakpointEditorWithinATick)
{
    auto& box = lfoControls(0).waveformBox;
    box.setSelectedId(8); // "Custom"; the box announces its change asynchronously
    waitOneTick();
    // Box id 8 is written as the plain value 7, one below the id.
    EXPECT_FLOAT_EQ(testing_support::plain(processor, ParamIdBuilder::lfo(0, "_waveform")), 7.0f);
    // The editor and the preview swap after the panel's timer ticks, which waitOneTick waits for.
    EXPECT_TRUE(breakpoints(0).isVisible());
    EXPECT_FALSE(preview(0).isVisible());

    box.setSelectedId(5); // "Square"
    waitOneTick();
    EXPECT_FALSE(breakpoints(0).isVisible());
    EXPECT_TRUE(preview(0).isVisible());

    // A change from elsewhere (host, preset) reaches the panel the same way; an LFO that is not
    // selected shows nothing whatever its waveform.
    setPlain(ParamIdBuilder::lfo(1, "_waveform"), 7.0f);
    waitOneTick();
    // Although LFO 2's waveform is now Custom, its editor stays hidden while LFO 1 is selected.
    EXPECT_FALSE(breakpoints(1).isVisible());
    clickTab(1);
    // Selecting the tab shows the editor as soon as the click is drained, with no tick.
    EXPECT_TRUE(breakpoints(1).isVisible());
    EXPECT_FALSE(preview(1).isVisible());
}

TEST_F(ModSourcePanelTest, SyncSwapsTheRateKnobForTheNoteLengthBoxWithinATick)
{
    auto& c = lfoControls(0);
    c.syncToggle.setToggleState(false, juce::sendNotificationSync);
    // The toggle writes the parameter at once, before any tick; only the swap of rate knob and box
    // waits for the timer.
    EXPECT_FLOAT_EQ(testing_support::plain(processor, ParamIdBuilder::lfo(0, "_sync")), 0.0f);
    waitOneTick();
    EXPECT_TRUE(c.rateKnob.isVisible());
    EXPECT_FALSE(c.syncRateBox.isVisible());

    c.syncToggle.setToggleState(true, juce::sendNotificationSync);
    waitOneTick();
    EXPECT_FALSE(c.rateKnob.isVisible());
    EXPECT_TRUE(c.syncRateBox.isVisible());
    // The rate caption shows in both modes, above whichever control is shown.
    EXPECT_TRUE(c.rateLabel.isVisible());
}

TEST_F(ModSourcePanelTest, OutOfRangeSelectionsAreClamped)
{
    // 9 clamps to the last source, 3, and shows envelope 2's view; -2 clamps to 0.
    panel.selectSource(9);
    EXPECT_EQ(selectedSource(), 3);
    EXPECT_TRUE(envView(1).isVisible());
    panel.selectSource(-2);
    EXPECT_EQ(selectedSource(), 0);
    EXPECT_TRUE(tab(0).getToggleState());
}

TEST_F(ModSourcePanelTest, LockFollowsItsParameter)
{
    setPlain(ParamIDs::modLocked, 1.0f);
    // The parameter reaches the padlock through the message loop, so the drain must come before
    // the check; the button's click, by contrast, writes the parameter at once.
    MessageLoop::drain();
    EXPECT_TRUE(lockButton().getToggleState());
    lockButton().setToggleState(false, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(testing_support::plain(processor, ParamIDs::modLocked), 0.0f);
}

TEST_F(ModSourcePanelTest, LaysOutTheWindowsModulationRow)
{
    // Worked layout of the 1070 by 208 panel with 8-pixel margins: the padlock ends at 1062 = 1070
    // - 8, and the tabs are 245 wide with 4-pixel gaps (10 + 245 + 4 = 259).
    EXPECT_EQ(lockButton().getBounds(), juce::Rectangle<int>(1012, 8, 50, 24));
    const int tabX[] = { 10, 259, 508, 757 };
    for (int source = 0; source < 4; ++source)
        EXPECT_EQ(tab(source).getBounds(), juce::Rectangle<int>(tabX[source], 8, 245, 24)) << source;

    // The views fill the row from 38 = 8 + 24 + 6 down to 127, all with the same bounds since only
    // one shows at a time.
    const juce::Rectangle<int> editorArea(8, 38, 1054, 89);
    for (auto* view : views())
        EXPECT_EQ(view->getBounds(), editorArea);

    // Controls area (8, 133, 1054, 67).
    for (int n = 0; n < 2; ++n)
    {
        auto& env = envControls(n);
        // Each envelope knob takes a quarter of the 1054-pixel width, 263 after rounding down, so
        // release starts at 8 + 3 × 263 = 797; a 12-pixel caption over a 55-pixel knob fills the
        // 67.
        EXPECT_EQ(env.attackLabel.getBounds(), juce::Rectangle<int>(8, 133, 263, 12));
        EXPECT_EQ(env.attack.getBounds(), juce::Rectangle<int>(8, 145, 263, 55));
        EXPECT_EQ(env.release.getBounds(), juce::Rectangle<int>(797, 145, 263, 55));

        auto& lfo = lfoControls(n);
        EXPECT_EQ(lfo.waveformLabel.getBounds(), juce::Rectangle<int>(8, 133, 140, 12));
        // The switch column starts 10 pixels after the 140-wide waveform column (148 + 10 = 158),
        // and the rate column starts 10 after the 90-wide switch column (248 + 10 = 258).
        EXPECT_EQ(lfo.waveformBox.getBounds(), juce::Rectangle<int>(8, 145, 140, 24));
        // 67 pixels hold three switches of 19 with two gaps of 4.
        EXPECT_EQ(lfo.syncToggle.getBounds(), juce::Rectangle<int>(158, 133, 90, 19));
        // The switches step down by 23 = 19 + 4.
        EXPECT_EQ(lfo.retrigToggle.getBounds(), juce::Rectangle<int>(158, 156, 90, 19));
        EXPECT_EQ(lfo.tripletToggle.getBounds(), juce::Rectangle<int>(158, 179, 90, 19));
        EXPECT_EQ(lfo.rateLabel.getBounds(), juce::Rectangle<int>(258, 133, 110, 12));
        // The box and the knob, never shown together, share the column under the caption.
        EXPECT_EQ(lfo.syncRateBox.getBounds(), juce::Rectangle<int>(258, 145, 110, 24));
        EXPECT_EQ(lfo.rateKnob.getBounds(), juce::Rectangle<int>(258, 145, 110, 55));
    }
}

// Pictures of the panel for a person to look at: an LFO, a custom shape, an envelope.
TEST_F(ModSourcePanelTest, RendersEachKindOfSource)
{
    // Fixed phases, stage and level make each picture draw the same indicators on every run.
    processor.uiLfoPhase[0].store(0.3f);
    processor.uiLfoPhase[1].store(0.62f);
    processor.uiEnvStage[0].store(2);
    processor.uiEnvLevel[0].store(0.85f);

    // Turning sync off puts the rate knob in the picture, and that swap waits for the panel's
    // tick.
    setPlain(ParamIdBuilder::lfo(0, "_sync"), 0.0f);
    waitOneTick();
    EXPECT_TRUE(RenderToPng::writeComponent(panel, "mod_source_panel_lfo1_sine").existsAsFile());

    // Waveform 7 is the value the box writes for Custom; the point settings bend two curves and
    // activate point 8 at (0.93, 0.6) on LFO 2.
    setPlain(ParamIdBuilder::lfo(1, "_waveform"), 7.0f);
    setPlain(ParamIdBuilder::lfoPoint(1, 2, "_curve"), 0.8f);
    setPlain(ParamIdBuilder::lfoPoint(1, 5, "_curve"), -0.7f);
    setPlain(ParamIdBuilder::lfoPoint(1, 8, "_active"), 1.0f);
    setPlain(ParamIdBuilder::lfoPoint(1, 8, "_x"), 0.93f);
    setPlain(ParamIdBuilder::lfoPoint(1, 8, "_y"), 0.6f);
    // Selecting the tab drains the loop, which shows LFO 2's breakpoint editor without a tick.
    clickTab(1);
    EXPECT_TRUE(RenderToPng::writeComponent(panel, "mod_source_panel_lfo2_custom").existsAsFile());

    setPlain(ParamIdBuilder::env(0, "_loop"), 1.0f);
    setPlain(ParamIdBuilder::env(0, "_sustain"), 0.55f);
    // Tab 2 shows the first envelope, with looping on and sustain at 0.55.
    clickTab(2);
    EXPECT_TRUE(RenderToPng::writeComponent(panel, "mod_source_panel_env1").existsAsFile());

    // At the window's zoom extremes too, where thin lines and small text show their faults.
    EXPECT_TRUE(RenderToPng::writeComponent(panel, "mod_source_panel_env1_x2", 2.0f).existsAsFile());
}
} // namespace
