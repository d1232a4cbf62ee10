/*
 * Checks the editor shell at its base size of 1320 x 974: where the header rows and panels sit,
 * how the master level and wave phase move, how the zoom box shows and remembers zooms, the help
 * card, the donate button and the card's layout arithmetic. Each fixture test saves a zoom of 100
 * first, then builds a processor and an OpenWindow around its editor and reads the editor's
 * insides through an EditorProbe. Clicks are queued and run by draining the message loop. The last
 * test writes PNG images of the whole window at two zooms and with the card shown.
 */
#include "EditorFixture.h"
#include "RenderToPng.h"

#include <gtest/gtest.h>

using EditorFixture::OpenWindow;

namespace
{
// Saving 100 before each test opens the window at the base size without a first start, and gives
// the closing test a stored file to compare against.
class EditorShell : public ::testing::Test
{
protected:
    void SetUp() override { EditorFixture::rememberZoom(100); }
};

juce::Rectangle<int> rect(int x, int y, int w, int h)
{
    return { x, y, w, h };
}
} // namespace

TEST_F(EditorShell, LaysOutTheHeaderRowsAndPanelsAtTheBaseSize)
{
    QuarvoAudioProcessor processor;
    OpenWindow open(processor);
    auto& e = open.editor();
    const EditorProbe probe { e };
    // At a saved 100 the editor fills 1320 x 974, so every position below is in the editor's own
    // pixels.
    ASSERT_EQ(e.getBounds(), rect(0, 0, 1320, 974));

    // The first header row sits at y 16 and the second at y 50, both 28 high. Each pair is checked
    // on its own, so the order of the list does not matter.
    const std::pair<juce::Component*, juce::Rectangle<int>> placed[] {
        { &probe.presetLabel(), rect(176, 16, 42, 28) },
        { &probe.genreBox(), rect(218, 16, 120, 28) },
        { &probe.presetBox(), rect(342, 16, 150, 28) },
        { &probe.prevPresetButton(), rect(496, 16, 24, 28) },
        { &probe.nextPresetButton(), rect(520, 16, 24, 28) },
        { &probe.newButton(), rect(552, 16, 46, 28) },
        { &probe.saveAsButton(), rect(601, 16, 58, 28) },
        { &probe.renameButton(), rect(662, 16, 58, 28) },
        { &probe.deleteButton(), rect(723, 16, 50, 28) },
        { &probe.saveButton(), rect(781, 16, 44, 28) },
        { &probe.loadButton(), rect(828, 16, 44, 28) },
        { &probe.zoomBox(), rect(880, 16, 64, 28) },
        { &probe.helpButton(), rect(948, 16, 24, 28) },
        { &probe.donateButton(), rect(976, 16, 70, 28) },
        { &probe.randomizeLabel(), rect(176, 50, 80, 28) },
        { &probe.randomizeGenreLabel(), rect(256, 50, 44, 28) },
        { &probe.randomizeGenreBox(), rect(300, 50, 120, 28) },
        { &probe.randomizeScopeBox(), rect(426, 50, 90, 28) },
        { &probe.randomizeButton(), rect(522, 50, 90, 28) },
        { &probe.keyOverrideButton(), rect(624, 50, 44, 28) },
        { &probe.keyRootBox(), rect(671, 50, 64, 28) },
        { &probe.keyScaleBox(), rect(738, 50, 170, 28) },
        { &probe.modSourcePanel(), rect(16, 480, 1070, 208) },
        { &probe.limiterMeter(), rect(1094, 480, 210, 208) },
        { &probe.stepSequencer(), rect(16, 694, 1288, 264) },
    };
    // The component's name is streamed so that a failed check says which control is misplaced.
    for (const auto& [component, expected] : placed)
        EXPECT_EQ(component->getBounds(), expected) << component->getName();

    EXPECT_EQ(probe.logoArea(), rect(16, 16, 150, 62));
    EXPECT_EQ(probe.masterArea(), rect(775, 294, 529, 180));
    // The plate lies inside the master area, 11 right of and 114 below its corner: 786 = 775 + 11
    // and 408 = 294 + 114.
    EXPECT_EQ(probe.fillerPlateArea(), rect(786, 408, 507, 59));

    e.showOnboarding();
    ASSERT_NE(probe.onboarding(), nullptr);
    // The card covers the whole editor, the same rectangle as the editor's bounds.
    EXPECT_EQ(probe.onboarding()->getBounds(), rect(0, 0, 1320, 974));
}

TEST_F(EditorShell, MasterLevelRisesFastFallsSlowlyAndTheWaveResetsPast200Pi)
{
    QuarvoAudioProcessor processor;
    OpenWindow open(processor);
    const auto probe = open.probe();

    // A rising target closes half the gap on each advance: 0 goes to 0.5, then to 0.75.
    processor.uiMasterLevel.store(1.0f);
    probe.advanceMasterWaveform();
    EXPECT_FLOAT_EQ(probe.smoothedLevel(), 0.5f);
    probe.advanceMasterWaveform();
    EXPECT_FLOAT_EQ(probe.smoothedLevel(), 0.75f);

    // A falling level is multiplied by 0.85 on each advance: 1 goes to 0.85, then to 0.7225.
    probe.setSmoothedLevel(1.0f);
    processor.uiMasterLevel.store(0.0f);
    probe.advanceMasterWaveform();
    EXPECT_FLOAT_EQ(probe.smoothedLevel(), 0.85f);
    probe.advanceMasterWaveform();
    EXPECT_FLOAT_EQ(probe.smoothedLevel(), 0.7225f);

    // The phase grows by 0.35 on each advance, and the four advances above give 1.4.
    EXPECT_FLOAT_EQ(probe.wavePhase(), 4 * 0.35f);
    // 627.9 + 0.35 = 628.25 is still below 200 pi (about 628.32), so it is kept. The next step
    // reaches 628.6, which passes that bound, and the phase resets to 0.
    probe.setWavePhase(627.9f);
    probe.advanceMasterWaveform();
    EXPECT_FLOAT_EQ(probe.wavePhase(), 628.25f);
    probe.advanceMasterWaveform();
    EXPECT_EQ(probe.wavePhase(), 0.0f);
}

TEST_F(EditorShell, ZoomBoxShowsStepsOrTheExactPercentAndRemembersChoices)
{
    QuarvoAudioProcessor processor;
    OpenWindow open(processor);
    const auto probe = open.probe();

    // Opening reports 40 and then 100, neither remembered.
    EXPECT_EQ(probe.zoomBox().getText(), "100%");
    // A result of 0 means no zoom has been chosen while the window is open, even though the box
    // shows 100%.
    EXPECT_EQ(probe.currentZoomPercent(), 0);

    // Picking the step that is already shown chooses nothing new, so nothing is remembered.
    probe.zoomBox().setSelectedId(7, juce::sendNotificationSync); // "100%", already shown
    EXPECT_EQ(probe.currentZoomPercent(), 0);

    probe.zoomBox().setSelectedId(9, juce::sendNotificationSync); // "125%"
    // 1320 x 1.25 = 1650. The box's choice resizes the wrapper and is remembered.
    EXPECT_EQ(open.window->getWidth(), 1650);
    EXPECT_EQ(probe.currentZoomPercent(), 125);

    // A size of the host's own (nobody's hand is on the window) is shown, not remembered.
    open.window->setSize(1000, 738);
    // 738 / 974 is about 0.758, shown as 76%. It is no step, so no item is selected (id 0), and
    // the remembered 125 stays.
    EXPECT_EQ(probe.zoomBox().getText(), "76%");
    EXPECT_EQ(probe.zoomBox().getSelectedId(), 0);
    EXPECT_EQ(probe.currentZoomPercent(), 125);
}

TEST_F(EditorShell, ClosingStoresOnlyAZoomChosenWhileOpen)
{
    const auto prefs = Preferences::prefsFile();
    // The file's text is read after SetUp stored 100. Opening and closing without a choice must
    // leave that text unchanged.
    const auto before = prefs.loadFileAsString();
    {
        QuarvoAudioProcessor processor;
        OpenWindow open(processor);
        open.close();
    }
    EXPECT_EQ(prefs.loadFileAsString(), before);

    QuarvoAudioProcessor processor;
    OpenWindow open(processor);
    // A zoom chosen in the box is written out when the wrapper is deleted.
    open.probe().zoomBox().setSelectedId(9, juce::sendNotificationSync);
    open.close();
    EXPECT_EQ(Preferences::readZoomPercent(), 125);
}

TEST_F(EditorShell, HelpShowsTheCardAgainAndItsButtonRemovesIt)
{
    QuarvoAudioProcessor processor;
    OpenWindow open(processor);
    auto& e = open.editor();
    const EditorProbe probe { e };
    EXPECT_EQ(probe.onboarding(), nullptr);

    probe.helpButton().triggerClick();
    // triggerClick only queues the click, and draining runs it before the checks.
    MessageLoop::drain(); // the click
    ASSERT_NE(probe.onboarding(), nullptr);
    EXPECT_TRUE(probe.onboarding()->isVisible());
    // Above every control; only the tooltip window stays on top of it.
    const int last = e.getNumChildComponents() - 1;
    EXPECT_EQ(e.getChildComponent(last), &probe.tooltipWindow());
    EXPECT_EQ(e.getIndexOfChildComponent(probe.onboarding()), last - 1);

    // Dismissing removes the card, so the probe then finds no card.
    probe.onboarding()->getDismissButton().triggerClick();
    MessageLoop::drain(); // the click
    EXPECT_EQ(probe.onboarding(), nullptr);
}

TEST_F(EditorShell, DonateOpensTheMakersPageThroughTheLauncher)
{
    QuarvoAudioProcessor processor;
    OpenWindow open(processor);
    const auto probe = open.probe();
    juce::StringArray opened;
    // URLs are collected here instead of launched. toString(false) leaves out the URL's
    // parameters.
    probe.replaceUrlOpener([&opened](const juce::URL& url) { opened.add(url.toString(false)); });

    EXPECT_EQ(probe.donateButton().getButtonText(), "Donate");
    probe.donateButton().triggerClick();
    MessageLoop::drain(); // the click
    // Exactly one URL was opened, and it was the donation page.
    EXPECT_EQ(opened, juce::StringArray(EditorProbe::donationPageAddress()));
}

TEST(OnboardingOverlay, CardRowsAndButtonFollowTheOverlaysSize)
{
    const auto base = OnboardingOverlay::layoutFor(1320, 974);
    // The card is inset 198 at each side (1320 - 2 x 198 = 924) and 175 above and below (974 - 2 x
    // 175 = 624). Rows are inset 28 from the card (226 = 198 + 28, 868 = 924 - 56), and the tips
    // are 30 apart.
    EXPECT_EQ(base.card, rect(198, 175, 924, 624));
    EXPECT_EQ(base.title, rect(226, 203, 868, 30));
    EXPECT_EQ(base.tips[0], rect(226, 243, 868, 24));
    EXPECT_EQ(base.tips[1], rect(226, 273, 868, 24));
    EXPECT_EQ(base.tips[2], rect(226, 303, 868, 24));
    EXPECT_EQ(base.footer, rect(226, 333, 868, 20));
    EXPECT_EQ(base.button, rect(226, 761, 868, 30));

    // Cards too small for their insets give empty rows and buttons, never negative ones.
    for (const auto& [w, h] : { std::pair { 70, 400 }, std::pair { 400, 20 }, std::pair { 0, 0 } })
    {
        const auto small = OnboardingOverlay::layoutFor(w, h);
        for (const auto& r : { small.card, small.title, small.tips[0], small.footer, small.button })
        {
            EXPECT_GE(r.getWidth(), 0);
            EXPECT_GE(r.getHeight(), 0);
        }
    }
    // A width of 70 leaves no room once the button's side insets are taken, so the width is
    // clamped to 0. A height of 20 does the same to its height.
    EXPECT_EQ(OnboardingOverlay::layoutFor(70, 400).button.getWidth(), 0);
    EXPECT_EQ(OnboardingOverlay::layoutFor(400, 20).button.getHeight(), 0);
}

TEST_F(EditorShell, RendersTheWholeWindowAt75And100Percent)
{
    QuarvoAudioProcessor processor;
    // The level is set before the window opens. Eight advances move the smoothed level and the
    // wave phase off their start, so the image shows a waveform.
    processor.uiMasterLevel.store(0.6f);
    OpenWindow open(processor);
    auto& e = open.editor();
    const EditorProbe probe { e };
    for (int i = 0; i < 8; ++i)
        probe.advanceMasterWaveform();

    // writeComponent returns the file it wrote, and existsAsFile confirms that the image was
    // saved.
    ASSERT_TRUE(RenderToPng::writeComponent(*open.window, "window-100").existsAsFile());
    open.window->setZoomPercent(75);
    // 1320 x 0.75 = 990, and 974 x 0.75 = 730.5 becomes 730.
    EXPECT_EQ(open.window->getWidth(), 990);
    EXPECT_EQ(open.window->getHeight(), 730);
    ASSERT_TRUE(RenderToPng::writeComponent(*open.window, "window-75").existsAsFile());

    // The third image shows the card over the same window.
    e.showOnboarding();
    ASSERT_TRUE(RenderToPng::writeComponent(*open.window, "window-onboarding").existsAsFile());
}
