// The step grid's arithmetic without a window: layout, play position, repaint areas, note names.

#include "ui/controls/StepGridLayout.h"
#include "ui/controls/StepGridRepaint.h"
#include "ui/controls/StepNoteName.h"
#include "ui/controls/StepPlayPosition.h"

#include <gtest/gtest.h>

namespace
{
using R = juce::Rectangle<int>;

// Two lists cover the same pixels.
bool sameArea(const juce::RectangleList<int>& a, const juce::RectangleList<int>& b)
{
    // The lists match if each rectangle of a is covered by b's union and each of b by a's. Two
    // lists that cut the same pixels into different rectangles therefore still count as equal.
    for (const auto& r : a)
        if (!b.containsRectangle(r))
            return false;
    for (const auto& r : b)
        if (!a.containsRectangle(r))
            return false;
    return true;
}

TEST(StepGridLayout, TransportRowAt1288x264)
{
    const auto t = StepGridLayout::compute(1288, 264).transport;
    // Run and sync touch, and so does each label with its control. The gaps are 6 pixels around
    // the page buttons and before the flats button, and 8 elsewhere. For example, the rate box
    // ends at 266 + 58 = 324 and the swing label starts at 332.
    EXPECT_EQ(t.runButton, R(10, 10, 50, 24));
    EXPECT_EQ(t.syncButton, R(60, 10, 50, 24));
    // The four page buttons are 28 wide and touch, so their x steps by 28 from 116 and the last
    // ends at 228.
    const int pageX[] = { 116, 144, 172, 200 };
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(t.pageButtons[k], R(pageX[k], 10, 28, 24)) << k;
    EXPECT_EQ(t.rateLabel, R(234, 10, 32, 24));
    EXPECT_EQ(t.rateBox, R(266, 10, 58, 24));
    EXPECT_EQ(t.swingLabel, R(332, 10, 38, 24));
    EXPECT_EQ(t.swingSlider, R(370, 10, 95, 24));
    EXPECT_EQ(t.lengthLabel, R(473, 10, 38, 24));
    EXPECT_EQ(t.lengthSlider, R(511, 10, 95, 24));
    EXPECT_EQ(t.bpmLabel, R(614, 10, 90, 24));
    EXPECT_EQ(t.bpmSlider, R(704, 10, 120, 24));
    EXPECT_EQ(t.lockButton, R(832, 10, 46, 24));
    EXPECT_EQ(t.flatsButton, R(884, 10, 40, 24));
}

TEST(StepGridLayout, StripColumnsAndSeparatorsAt1288x264)
{
    const auto grid = StepGridLayout::compute(1288, 264);
    // The strip spans the width inside a 10-pixel margin: 1288 - 20 = 1268.
    EXPECT_EQ(grid.overviewStrip, R(10, 38, 1268, 14));
    // Separators fall at quarters of the strip: 10 + 1268 / 4 = 327, then 644 and 961.
    EXPECT_EQ(StepGridLayout::pageSeparatorX(grid.overviewStrip, 1), 327);
    EXPECT_EQ(StepGridLayout::pageSeparatorX(grid.overviewStrip, 2), 644);
    EXPECT_EQ(StepGridLayout::pageSeparatorX(grid.overviewStrip, 3), 961);

    for (const int k : { 0, 1, 15 })
    {
        // Columns step by 79, a 73-pixel column plus the 6-pixel gap, starting at 13. Column 15
        // starts at 13 + 1185 = 1198 and ends at 1271.
        const int x = 13 + 79 * k;
        const auto& c = grid.positions[static_cast<size_t>(k)];
        SCOPED_TRACE(k);
        EXPECT_EQ(c.stepLabel, R(x, 57, 73, 12));
        EXPECT_EQ(c.noteSlider, R(x, 69, 73, 113));
        EXPECT_EQ(c.noteLabel, R(x, 182, 73, 16));
        EXPECT_EQ(c.octaveSlider, R(x, 200, 73, 18));
        // Gate and accent split the 73-pixel column as 36 + 37, and slide and tie do the same in
        // the row below.
        EXPECT_EQ(c.gateButton, R(x, 218, 36, 18));
        EXPECT_EQ(c.accentButton, R(x + 36, 218, 37, 18));
        EXPECT_EQ(c.slideButton, R(x, 236, 36, 18));
        EXPECT_EQ(c.tieButton, R(x + 36, 236, 37, 18));
        // From the step number's top to the octave slider's bottom, 4 pixels wider each side.
        EXPECT_EQ(StepGridLayout::playBand(c), R(x - 4, 57, 81, 161));
    }
}

TEST(StepGridLayout, NarrowGridsGiveEmptyColumnsAndNoStrip)
{
    // A = 95: a pitch of 5, below the 6-pixel gap.
    for (const auto& c : StepGridLayout::compute(115, 264).positions)
    {
        EXPECT_EQ(c.noteSlider.getWidth(), 0);
        EXPECT_EQ(c.gateButton.getWidth(), 0);
        EXPECT_EQ(c.tieButton.getWidth(), 0);
    }
    // A = 96: pitch 6, still no width.
    EXPECT_EQ(StepGridLayout::compute(116, 264).positions[0].noteSlider.getWidth(), 0);
    // 132 leaves 112 inside, a pitch of 7, which is the first pitch to leave a column 1 pixel wide
    // after the 6-pixel gap.
    EXPECT_EQ(StepGridLayout::compute(132, 264).positions[0].noteSlider.getWidth(), 1);

    // At 19 by 15 the margins leave almost nothing: the strip is empty, the flats button has no
    // width and no height goes below zero.
    const auto tiny = StepGridLayout::compute(19, 15);
    EXPECT_TRUE(tiny.overviewStrip.isEmpty());
    EXPECT_EQ(tiny.transport.flatsButton.getWidth(), 0);
    EXPECT_EQ(tiny.positions[15].noteSlider.getWidth(), 0);
    EXPECT_GE(tiny.positions[15].noteSlider.getHeight(), 0);
}

TEST(StepGridLayout, ShortGridsSqueezeFromTheTopNeverNegative)
{
    // 40 high: 20 inside, all of it the transport row; nothing left for the strip or columns.
    const auto grid = StepGridLayout::compute(1288, 40);
    // The transport row shrinks to the 20 pixels left, down from 24 at full height.
    EXPECT_EQ(grid.transport.runButton.getHeight(), 20);
    EXPECT_TRUE(grid.overviewStrip.isEmpty());
    for (const auto& c : grid.positions)
    {
        EXPECT_EQ(c.stepLabel.getHeight(), 0);
        EXPECT_EQ(c.noteSlider.getHeight(), 0);
        EXPECT_EQ(c.gateButton.getHeight(), 0);
    }
}

TEST(StepGridLayout, PlayDotSitsOnTheButtonsBottomEdge)
{
    // The 6 by 6 dot is centred horizontally on the button and its bottom sits on the button's
    // bottom: 172 + 28 / 2 - 3 = 183 and 10 + 24 - 6 = 28.
    EXPECT_EQ(StepGridLayout::playDot(R(172, 10, 28, 24)), juce::Rectangle<float>(183.0f, 28.0f, 6.0f, 6.0f));
    // bw / 2 in integer division.
    EXPECT_EQ(StepGridLayout::playDot(R(0, 0, 29, 10)), juce::Rectangle<float>(11.0f, 4.0f, 6.0f, 6.0f));
}

TEST(StepPlayPosition, StepPageAndPositionFromTheClock)
{
    // Each case gives the clock's two published values and the page shown, then the expected step,
    // page, and position on that page.
    struct Case
    {
        bool running;
        int currentStep, page;
        int played, playedPage, position;
    };
    const Case cases[] = {
        { false, 20, 1, -1, -1, -1 }, // stopped: the last step is stale
        { true, -1, 0, -1, -1, -1 },  // just started
        { true, 0, 0, 0, 0, 0 },      { true, 15, 0, 15, 0, 15 },  { true, 16, 0, 16, 1, -1 },
        { true, 16, 1, 16, 1, 0 },    { true, 37, 0, 37, 2, -1 },  { true, 37, 2, 37, 2, 5 },
        { true, 63, 3, 63, 3, 15 },   { true, 64, 3, 64, -1, -1 }, // no fifth page
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.running << " " << c.currentStep << " page " << c.page);
        // Each result feeds the next. A stopped clock gives -1 whatever currentStep holds, and -1
        // carries through to both page and position.
        const int played = StepPlayPosition::playedStep(c.running, c.currentStep);
        EXPECT_EQ(played, c.played);
        EXPECT_EQ(StepPlayPosition::playedPage(played), c.playedPage);
        // Position is played - 16 * page only when the played step lies on the page asked about.
        // So 37 gives 5 on page 2 and -1 on page 0, and 64 has no page at all.
        EXPECT_EQ(StepPlayPosition::positionOnPage(played, c.page), c.position);
    }
}

TEST(StepGridRepaint, OnlyWhatChangedIsRepainted)
{
    const auto grid = StepGridLayout::compute(1288, 264);
    // band, dot and areas build every expectation from the same layout the code under test uses.
    const auto band = [&grid](int k) {
        return StepGridLayout::playBand(grid.positions[static_cast<size_t>(k)]);
    };
    const auto dot = [&grid](int page) {
        return StepGridLayout::playDot(grid.transport.pageButtons[static_cast<size_t>(page)])
            .getSmallestIntegerContainer();
    };
    const auto areas = [&grid](const StepGridRepaint::Shown& a, const StepGridRepaint::Shown& b) {
        return StepGridRepaint::changedAreas(grid, a, b);
    };

    // The baseline picture has step 4 highlighted on page 0 and gates on steps 0 and 4, as in
    // 0b10001.
    StepGridRepaint::Shown playing;
    playing.highlightedStep = 4;
    playing.playedPage = 0;
    playing.strip.playedStep = 4;
    playing.strip.gates = 0b10001;

    EXPECT_TRUE(areas(playing, playing).isEmpty()) << "a still picture repaints nothing";

    auto gateFromHost = playing;
    // Step 40 lies on a hidden page, so its gate changes only the strip, and the bounds of the
    // changed areas are exactly the strip.
    gateFromHost.strip.gates |= std::uint64_t { 1 } << 40;
    EXPECT_EQ(areas(playing, gateFromHost).getBounds(), grid.overviewStrip);

    auto nextStep = playing;
    nextStep.highlightedStep = 5;
    nextStep.strip.playedStep = 5;
    // Moving from step 4 to step 5 on the shown page repaints the strip plus the old and new
    // bands. No dot is repainted, since playedPage stays 0.
    juce::RectangleList<int> expected(grid.overviewStrip);
    expected.add(band(4));
    expected.add(band(5));
    EXPECT_TRUE(sameArea(areas(playing, nextStep), expected));

    // Into page 2 while page 1 is shown: the band goes, the dot moves, the strip's mark runs on.
    auto nextPage = playing;
    // Step 16 is not on page 0, which stays shown, so the highlight goes to -1.
    nextPage.highlightedStep = -1;
    nextPage.playedPage = 1;
    nextPage.strip.playedStep = 16;
    expected = juce::RectangleList<int>(grid.overviewStrip);
    expected.add(band(4));
    expected.add(dot(0));
    expected.add(dot(1));
    EXPECT_TRUE(sameArea(areas(playing, nextPage), expected));

    // Stopping on another page: the mark and the dot go.
    auto stopped = nextPage;
    // There is no band before or after, so only the strip and page 1's dot change.
    stopped.playedPage = -1;
    stopped.strip.playedStep = -1;
    expected = juce::RectangleList<int>(grid.overviewStrip);
    expected.add(dot(1));
    EXPECT_TRUE(sameArea(areas(nextPage, stopped), expected));
}

TEST(StepNoteName, SharpsOrFlatsByUseFlats)
{
    struct Case
    {
        double fader;
        const char *sharp, *flat;
    };
    // Sharps and flats differ only on the five black keys, so C, E and B read the same either way.
    // Values outside 0..11 are clamped, not wrapped: -3 names C and 14 names B, where wrapping
    // would give D.
    const Case cases[] = {
        { 0.0, "C", "C" },     { 1.0, "C#", "Db" }, { 3.0, "D#", "Eb" },
        { 4.0, "E", "E" },     { 6.0, "F#", "Gb" }, { 8.0, "G#", "Ab" },
        { 10.0, "A#", "Bb" },  { 11.0, "B", "B" },  { 0.5, "C#", "Db" }, // half away from 0
        { 10.49, "A#", "Bb" }, { -3.0, "C", "C" },  { 14.0, "B", "B" }
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(stepNoteName(c.fader, false), c.sharp) << c.fader;
        EXPECT_STREQ(stepNoteName(c.fader, true), c.flat) << c.fader;
    }
}
} // namespace
