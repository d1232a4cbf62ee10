// The step grid with a whole processor: pages, note names, bindings, layout, the play position
// and changes made outside the grid.

#include "RenderToPng.h"
#include "StepGridFixture.h"
#include "TestImages.h"

#include "core/ParamIDs.h"
#include "ui/controls/StepGridLayout.h"
#include "ui/controls/StepNoteName.h"
#include "ui/style/SeqTheme.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using TestImages::channelDistance;

// Adds counting and pixel-probing helpers to the fixture. Every test gets a new processor and
// grid, so parameter writes never carry between tests.
class StepSequencerTest : public ::testing::Test, protected StepGridFixture
{
protected:
    // Counts columns by their note slider alone; expectPageShown checks the other seven widgets
    // separately.
    int visibleColumns() const
    {
        int count = 0;
        for (int i = 0; i < 64; ++i)
            count += column(i).noteSlider.isVisible() ? 1 : 0;
        return count;
    }

    // Counts page buttons toggled on; any page switch must leave exactly one.
    int pageButtonsOn() const
    {
        int count = 0;
        for (int p = 0; p < 4; ++p)
            count += pageButton(p).getToggleState() ? 1 : 0;
        return count;
    }

    // Every one of a column's eight widgets is shown exactly on its own page.
    void expectPageShown(int page)
    {
        EXPECT_EQ(currentPage(), page);
        EXPECT_EQ(visibleColumns(), 16);
        EXPECT_EQ(pageButtonsOn(), 1);
        EXPECT_TRUE(pageButton(page).getToggleState());
        for (int i = 0; i < 64; ++i)
        {
            const auto& c = column(i);
            // Steps 0..15 belong to page 0, 16..31 to page 1 and so on, so step 46 is shown only
            // with page 2.
            const bool shown = i / 16 == page;
            for (const juce::Component* w : { static_cast<const juce::Component*>(&c.noteSlider),
                                              static_cast<const juce::Component*>(&c.octaveSlider),
                                              static_cast<const juce::Component*>(&c.gateButton),
                                              static_cast<const juce::Component*>(&c.accentButton),
                                              static_cast<const juce::Component*>(&c.slideButton),
                                              static_cast<const juce::Component*>(&c.tieButton),
                                              static_cast<const juce::Component*>(&c.stepLabel),
                                              static_cast<const juce::Component*>(&c.noteLabel) })
                EXPECT_EQ(w->isVisible(), shown) << "step " << i;
        }
    }

    // Checks all 64 labels, hidden pages included, against stepNoteName with the current flats
    // setting. Tests poll it through waitUntil wherever labels follow changes made outside the
    // grid.
    bool labelsMatchParameters()
    {
        const bool flats = param(ParamIDs::useFlats) > 0.5f;
        for (int i = 0; i < 64; ++i)
        {
            const auto note = param(ParamIdBuilder::step(i, "_noteClass"));
            if (column(i).noteLabel.getText() != stepNoteName(note, flats))
                return false;
        }
        return true;
    }

    // Centre of overview cell `step`, in the lower part where the gate bar lies or, with
    // `top`, in the play mark along the cell's top.
    juce::Colour stripPixel(const juce::Image& image, int step, bool top = false) const
    {
        // Each cell is a 64th of the strip's width: 1268 / 64 ≈ 19.8. So cell 3's centre is at
        // about 10 + 3.5 * 19.8 ≈ 79.
        const auto strip = overviewStrip().toFloat();
        const float d = strip.getWidth() / 64.0f;
        const float x = strip.getX() + (static_cast<float>(step) + 0.5f) * d;
        // The top probe sits one pixel below the strip's top. The gate probe sits at 80 % of the
        // height: 38 + 0.8 * 14 ≈ 49 on the 14-pixel strip.
        const float y = top ? strip.getY() + 1.0f : strip.getY() + 0.8f * strip.getHeight();
        return image.getPixelAt(static_cast<int>(x), static_cast<int>(y));
    }

    // A pixel of the 4-pixel margin the band adds left of column position k, level with the fader.
    juce::Colour bandMarginPixel(const juce::Image& image, int k) const
    {
        // Two pixels left of the fader lies inside the band's 4-pixel margin but in the 6-pixel
        // gap between columns, so no widget covers the band colour there.
        const auto& fader = column(k).noteSlider.getBounds();
        return image.getPixelAt(fader.getX() - 2, fader.getCentreY());
    }

    juce::Colour dotPixel(const juce::Image& image, int page)
    {
        // Probes the centre of the dot, computed by the same layout function the grid uses.
        const auto centre = StepGridLayout::playDot(pageButton(page).getBounds()).getCentre();
        return image.getPixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y));
    }

    // A channel distance of at most 2 counts as the play colour. The band check below instead
    // compares against the stopped image.
    static bool isPlayColour(juce::Colour c) { return channelDistance(c, Theme::playIndicator) <= 2; }
};

// Labels number steps from 1, and nothing is highlighted before the clock reports a step.
TEST_F(StepSequencerTest, AfterConstructionThePageOfSteps1To16IsShown)
{
    expectPageShown(0);
    EXPECT_EQ(column(0).stepLabel.getText(), "1");
    EXPECT_EQ(column(15).stepLabel.getText(), "16");
    EXPECT_EQ(highlightedStep(), -1);
}

TEST_F(StepSequencerTest, SwitchingPagesClampsAndKeepsOneButtonOn)
{
    // Pairs of page asked and page shown: -1 clamps to 0, 7 clamps to 3, and asking twice for page
    // 1 must leave it shown.
    const std::pair<int, int> cases[] = { { 2, 2 }, { -1, 0 }, { 7, 3 }, { 1, 1 }, { 1, 1 } };
    for (const auto& [asked, shown] : cases)
    {
        SCOPED_TRACE(asked);
        grid->switchToPage(asked);
        expectPageShown(shown);
    }

    // A click on a page button shows its page; a click on the one already on leaves it on.
    pageButton(3).triggerClick();
    // triggerClick delivers the click through the message loop, so the page change is waited for
    // rather than checked at once.
    ASSERT_TRUE(MessageLoop::waitUntil([this] { return currentPage() == 3; }, "page 4 to show"));
    expectPageShown(3);
    // Clicking the button that is already on must not turn it off or leave no page shown.
    pageButton(3).triggerClick();
    MessageLoop::settle();
    expectPageShown(3);
}

TEST_F(StepSequencerTest, FlatsButtonRenamesAll64NotesWithinTheClick)
{
    // Note classes cycle 0..11 over the 64 steps, so step 1 is C# and step 46 (46 % 12 = 10) is
    // A#.
    for (int i = 0; i < 64; ++i)
        setParam(ParamIdBuilder::step(i, "_noteClass"), static_cast<float>(i % 12));
    ASSERT_TRUE(MessageLoop::waitUntil([this] { return labelsMatchParameters(); },
                                       "the note names to match the parameters"));
    EXPECT_EQ(column(1).noteLabel.getText(), "C#");
    EXPECT_EQ(column(46).noteLabel.getText(), "A#"); // a hidden page's name is kept current too

    // A click: the toggle, then its attachment, then the handler, all before it returns.
    flatsButton().setToggleState(true, juce::sendNotificationSync);
    // No settle or wait comes before these checks: the flats parameter and all 64 labels, hidden
    // ones included, are read straight after the call. Step 4 (E) reads the same in both
    // spellings.
    EXPECT_EQ(param(ParamIDs::useFlats), 1.0f);
    EXPECT_TRUE(labelsMatchParameters());
    EXPECT_EQ(column(1).noteLabel.getText(), "Db");
    EXPECT_EQ(column(46).noteLabel.getText(), "Bb");
    EXPECT_EQ(column(4).noteLabel.getText(), "E");

    // From the host, off the message thread, as automation arrives.
    std::thread host([this] { setParam(ParamIDs::useFlats, 0.0f); });
    // The thread is joined before waiting, so the write has happened. The labels then follow
    // through the message loop, and step 63 (63 % 12 = 3) reads D# again.
    host.join();
    ASSERT_TRUE(MessageLoop::waitUntil([this] { return column(63).noteLabel.getText() == "D#"; },
                                       "sharp names after the host's change"));
    EXPECT_TRUE(labelsMatchParameters());
    // The flats button follows the parameter back to off as well.
    EXPECT_FALSE(flatsButton().getToggleState());
}

TEST_F(StepSequencerTest, FirstAndLastStepsAreBoundToTheirOwnParameters)
{
    // Both ends of the step range, 0 and 63, go through the same checks.
    for (const int step : { 0, 63 })
    {
        SCOPED_TRACE(step);
        const auto& c = column(step);
        const auto id = [step](const char* field) { return ParamIdBuilder::step(step, field); };
        EXPECT_EQ(c.stepLabel.getText(), juce::String(step + 1));

        // Parameter to widget.
        setParam(id("_noteClass"), 9.0f);
        setParam(id("_octave"), -2.0f);
        EXPECT_EQ(c.noteSlider.getValue(), 9.0);
        EXPECT_EQ(c.octaveSlider.getValue(), -2.0);
        const std::pair<const char*, const juce::ToggleButton*> pads[] = { { "_gate", &c.gateButton },
                                                                           { "_accent", &c.accentButton },
                                                                           { "_slide", &c.slideButton },
                                                                           { "_tie", &c.tieButton } };
        // Each pad is set on and then off, so both states are seen to follow the parameter.
        for (const auto& [field, pad] : pads)
        {
            SCOPED_TRACE(field);
            setParam(id(field), 1.0f);
            EXPECT_TRUE(pad->getToggleState());
            setParam(id(field), 0.0f);
            EXPECT_FALSE(pad->getToggleState());
        }

        // Widget to parameter, and to no other step's.
        const auto& writable = c;
        writable.noteSlider.setValue(4.0, juce::sendNotificationSync);
        writable.octaveSlider.setValue(1.0, juce::sendNotificationSync);
        writable.tieButton.setToggleState(true, juce::sendNotificationSync);
        writable.gateButton.setToggleState(true, juce::sendNotificationSync);
        EXPECT_EQ(param(id("_noteClass")), 4.0f);
        EXPECT_EQ(param(id("_octave")), 1.0f);
        EXPECT_EQ(param(id("_tie")), 1.0f);
        EXPECT_EQ(param(id("_gate")), 1.0f);
        // Slide was left at 0 by the pad loop and no widget touched it. The neighbour's tie
        // staying 0 shows the tie button writes only its own step.
        EXPECT_EQ(param(id("_slide")), 0.0f);
        const int neighbour = step == 0 ? 1 : 62;
        EXPECT_EQ(param(ParamIdBuilder::step(neighbour, "_tie")), 0.0f);
    }
}

TEST_F(StepSequencerTest, TransportControlsAreBound)
{
    // Five distinct values, so each transport widget can be recognised by what it shows.
    setParam(ParamIDs::seqBpm, 133.3f);
    setParam(ParamIDs::swing, 0.25f);
    setParam(ParamIDs::patternLength, 12.0f);
    setParam(ParamIDs::seqRate, 2.0f);
    setParam(ParamIDs::seqLocked, 1.0f);
    // The transport widgets are found by what they show.
    int matched = 0;
    // Only the grid's direct children are scanned. Each visible slider showing one of the three
    // values, the combo box, and the button labelled Lock adds one, and all five are needed.
    for (auto* child : grid->getChildren())
    {
        if (auto* slider = dynamic_cast<juce::Slider*>(child); slider != nullptr && slider->isVisible())
        {
            const double v = slider->getValue();
            // BPM is compared within 0.01 because 133.3f widened to double is not exactly 133.3.
            // Swing and length compare exactly.
            matched += (std::abs(v - 133.3) < 0.01 || v == 0.25 || v == 12.0) ? 1 : 0;
        }
        if (auto* box = dynamic_cast<juce::ComboBox*>(child))
        {
            // With a rate of 2 written above, the box must show "1/32".
            EXPECT_EQ(box->getText(), "1/32");
            ++matched;
        }
        if (auto* button = dynamic_cast<juce::ToggleButton*>(child);
            button != nullptr && button->getButtonText() == "Lock")
        {
            EXPECT_TRUE(button->getToggleState());
            ++matched;
        }
    }
    EXPECT_EQ(matched, 5);
}

TEST_F(StepSequencerTest, ChildrenTakeTheLayoutAt1288x264)
{
    // Expected bounds come from the layout function itself, plus a few literal values for the
    // strip, flats button and last tie button.
    const auto layout = StepGridLayout::compute(1288, 264);
    EXPECT_EQ(overviewStrip(), juce::Rectangle<int>(10, 38, 1268, 14));
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(pageButton(p).getBounds(), layout.transport.pageButtons[static_cast<size_t>(p)]);
    EXPECT_EQ(flatsButton().getBounds(), juce::Rectangle<int>(884, 10, 40, 24));
    // The four pages share the 16 positions.
    for (const int step : { 0, 16, 47, 63 })
    {
        // step % 16 maps steps 16, 47 and 63 to positions 0, 15 and 15, the same cells steps 0 and
        // 15 use.
        const auto& cells = layout.positions[static_cast<size_t>(step % 16)];
        const auto& c = column(step);
        EXPECT_EQ(c.stepLabel.getBounds(), cells.stepLabel) << step;
        EXPECT_EQ(c.noteSlider.getBounds(), cells.noteSlider) << step;
        EXPECT_EQ(c.noteLabel.getBounds(), cells.noteLabel) << step;
        EXPECT_EQ(c.octaveSlider.getBounds(), cells.octaveSlider) << step;
        EXPECT_EQ(c.gateButton.getBounds(), cells.gateButton) << step;
        EXPECT_EQ(c.tieButton.getBounds(), cells.tieButton) << step;
    }
    // Step 63's tie button is at position 15, x = 13 + 79 * 15 = 1198, shifted 36 right to 1234.
    EXPECT_EQ(column(63).tieButton.getBounds(), juce::Rectangle<int>(13 + 79 * 15 + 36, 236, 37, 18));
}

TEST_F(StepSequencerTest, BandMarkAndDotFollowThePlayedStepAcrossAPage)
{
    // All gates are turned off so the strip holds no gate bars while the play mark is probed.
    for (int i = 0; i < 64; ++i)
        setParam(ParamIdBuilder::step(i, "_gate"), 0.0f);

    // Stopped, with a stale step: nothing shows.
    play(false, 14);
    MessageLoop::settle();
    EXPECT_EQ(highlightedStep(), -1);
    auto image = snapshot();
    EXPECT_FALSE(isPlayColour(stripPixel(image, 14, true)));
    EXPECT_FALSE(isPlayColour(dotPixel(image, 0)));
    // The stopped image is kept as the reference for the band's margin pixels.
    const auto plain = image;
    const auto bandShows = [this, &plain](const juce::Image& now, int k) {
        // The band counts as shown when its margin pixel differs from the reference by more than 8
        // per channel.
        return channelDistance(bandMarginPixel(now, k), bandMarginPixel(plain, k)) > 8;
    };

    // Just started: no step yet.
    play(true, -1);
    MessageLoop::settle();
    EXPECT_EQ(highlightedStep(), -1);

    // Step 15, the last on page 0, puts the band behind position 15, the mark on cell 15 and the
    // dot on page 0's button.
    play(true, 15);
    ASSERT_TRUE(MessageLoop::waitUntil([this] { return highlightedStep() == 15; }, "the band on step 16"));
    image = snapshot();
    EXPECT_TRUE(isPlayColour(stripPixel(image, 15, true)));
    EXPECT_TRUE(isPlayColour(dotPixel(image, 0)));
    EXPECT_TRUE(bandShows(image, 15)) << "the band lies behind column 16";
    EXPECT_FALSE(bandShows(image, 14));

    // Over the page boundary: the shown page stays, the band goes, the mark and dot move on.
    play(true, 16);
    ASSERT_TRUE(MessageLoop::waitUntil([this] { return highlightedStep() == -1; },
                                       "the band to leave the page shown"));
    // The clock moving to another page does not change the page shown.
    EXPECT_EQ(currentPage(), 0);
    image = snapshot();
    EXPECT_TRUE(isPlayColour(stripPixel(image, 16, true)));
    EXPECT_FALSE(isPlayColour(stripPixel(image, 15, true)));
    EXPECT_FALSE(isPlayColour(dotPixel(image, 0)));
    EXPECT_TRUE(isPlayColour(dotPixel(image, 1)));
    EXPECT_FALSE(bandShows(image, 15));

    // Showing the page being played brings the band back at the next tick, behind "17".
    grid->switchToPage(1);
    // switchToPage alone does not set the highlight; it appears only after the grid's next tick.
    EXPECT_EQ(highlightedStep(), -1);
    ASSERT_TRUE(MessageLoop::waitUntil([this] { return highlightedStep() == 0; },
                                       "the band on the first step of the page shown"));
    EXPECT_TRUE(bandShows(snapshot(), 0));

    // Step 37 plays while "P2" is shown: mark on cell 37, dot on "P3", no band.
    play(true, 37);
    ASSERT_TRUE(MessageLoop::waitUntil([this] { return highlightedStep() == -1; },
                                       "the band to leave the page shown"));
    image = snapshot();
    EXPECT_TRUE(isPlayColour(stripPixel(image, 37, true)));
    EXPECT_TRUE(isPlayColour(dotPixel(image, 2)));

    // Stopping on the same step clears both mark and dot, as in the first stopped case.
    play(false, 37);
    MessageLoop::settle();
    image = snapshot();
    EXPECT_FALSE(isPlayColour(stripPixel(image, 37, true)));
    EXPECT_FALSE(isPlayColour(dotPixel(image, 2)));
}

TEST_F(StepSequencerTest, GateBarsShowEveryStepShownPageBrighter)
{
    for (int i = 0; i < 64; ++i)
        setParam(ParamIdBuilder::step(i, "_gate"), 0.0f);
    // Steps 3 and 5 are gated, 5 is also accented, 6 is accented only, and 50 is gated on a hidden
    // page.
    setParam(ParamIdBuilder::step(3, "_gate"), 1.0f);
    setParam(ParamIdBuilder::step(5, "_gate"), 1.0f);
    setParam(ParamIdBuilder::step(5, "_accent"), 1.0f);
    setParam(ParamIdBuilder::step(6, "_accent"), 1.0f); // no gate: no bar
    setParam(ParamIdBuilder::step(50, "_gate"), 1.0f);
    setParam(ParamIDs::patternLength, 8.0f); // the strip shows all 64 whatever the length

    const auto image = snapshot();
    // On the shown page, a gated cell is highlight-coloured and a gated, accented cell is
    // accent-coloured. An ungated cell is stepOn with or without accent.
    EXPECT_LE(channelDistance(stripPixel(image, 3), SeqTheme::highlight), 1);
    EXPECT_LE(channelDistance(stripPixel(image, 5), SeqTheme::accentClr), 1);
    EXPECT_LE(channelDistance(stripPixel(image, 6), SeqTheme::stepOn), 1);
    EXPECT_LE(channelDistance(stripPixel(image, 7), SeqTheme::stepOn), 1);
    // A hidden page's gate bar is the highlight at 55 % alpha over the background, checked with a
    // looser tolerance of 2. An ungated hidden cell is plain background.
    EXPECT_LE(channelDistance(stripPixel(image, 50),
                              SeqTheme::background.overlaidWith(SeqTheme::highlight.withAlpha(0.55f))),
              2);
    EXPECT_LE(channelDistance(stripPixel(image, 51), SeqTheme::background), 1);
}

TEST_F(StepSequencerTest, PresetAndRandomizerShowWithinATick)
{
    processor.applyPreset(processor.factoryPresets[7]);
    ASSERT_TRUE(MessageLoop::waitUntil([this] { return labelsMatchParameters(); },
                                       "the note names to match the parameters"));
    for (const int step : { 0, 31, 63 })
    {
        EXPECT_EQ(column(step).noteSlider.getValue(), param(ParamIdBuilder::step(step, "_noteClass")));
        EXPECT_EQ(column(step).gateButton.getToggleState(),
                  param(ParamIdBuilder::step(step, "_gate")) > 0.5f);
    }

    // The randomizer writes step parameters outside the grid. The labels are waited for before the
    // image is taken, so the strip reflects the new pattern.
    processor.randomizePattern(QuarvoAudioProcessor::RandomizeScope::Both, 1.0f, 2);
    ASSERT_TRUE(MessageLoop::waitUntil([this] { return labelsMatchParameters(); },
                                       "the note names to match the parameters"));
    const auto image = snapshot();
    for (int i = 0; i < 64; ++i)
    {
        const bool gated = param(ParamIdBuilder::step(i, "_gate")) > 0.5f;
        const auto cell = stripPixel(image, i);
        // The empty colour differs by page: stepOn for the shown first page, background for the
        // others. A gated cell must differ from it by more than 8 per channel.
        const auto empty = i < 16 ? SeqTheme::stepOn : SeqTheme::background;
        EXPECT_EQ(channelDistance(cell, empty) > 8, gated) << "step " << i;
    }
}

TEST_F(StepSequencerTest, RendersAPatternWithAPlayPosition)
{
    for (int i = 0; i < 64; ++i)
    {
        const auto id = [i](const char* field) { return ParamIdBuilder::step(i, field); };
        // Each field repeats with its own period (12, 5, 3, 4, 6 and 7 steps), so neighbouring
        // columns look different in the render. Octaves run from -2 to 2.
        setParam(id("_noteClass"), static_cast<float>((i * 7) % 12));
        setParam(id("_octave"), static_cast<float>((i % 5) - 2));
        setParam(id("_gate"), i % 3 != 2 ? 1.0f : 0.0f);
        setParam(id("_accent"), i % 4 == 0 ? 1.0f : 0.0f);
        setParam(id("_slide"), i % 6 == 1 ? 1.0f : 0.0f);
        setParam(id("_tie"), i % 7 == 3 ? 1.0f : 0.0f);
    }
    setParam(ParamIDs::seqRun, 1.0f);
    setParam(ParamIDs::seqSync, 0.0f);
    setParam(ParamIDs::seqLocked, 1.0f);

    // Step 5 on page 0 is position 5, the sixth column, as the wait below checks.
    play(true, 5);
    ASSERT_TRUE(MessageLoop::waitUntil([this] { return highlightedStep() == 5 && labelsMatchParameters(); },
                                       "the band on step 6 and the note names"));
    EXPECT_TRUE(RenderToPng::writeComponent(*grid, "StepSequencer-page1-playing-step6").existsAsFile());

    setParam(ParamIDs::useFlats, 1.0f);
    grid->switchToPage(2);
    // With page 2 shown, step 40 is position 40 - 32 = 8, which is the highlight the wait expects.
    play(true, 40);
    ASSERT_TRUE(MessageLoop::waitUntil([this] { return highlightedStep() == 8 && labelsMatchParameters(); },
                                       "the band on step 41 and flat note names"));
    EXPECT_TRUE(
        RenderToPng::writeComponent(*grid, "StepSequencer-page3-flats-playing-step41").existsAsFile());
}
} // namespace
