// What the step grid asks to have repainted while the sequencer runs: the strip, the band and the
// dot as they change, never the whole grid with its 16 shown columns at every tick or step.

#include "StepGridFixture.h"

#include <gtest/gtest.h>

namespace
{
// Stands in for the grid's image cache to hear every area invalidated in the grid or any of its
// children on their way to the screen; keeps them from going further.
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    explicit RepaintRecorder(juce::Component& c)
        : owner(c)
    {
    }

    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.add(owner.getLocalBounds());
        ++wholeRepaints;
        return false;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        areas.add(area);
        return false;
    }
    void releaseResources() override {}

    juce::RectangleList<int> areas;
    int wholeRepaints = 0;

private:
    juce::Component& owner;
};

class StepSequencerRepaintTest : public ::testing::Test, protected StepGridFixture
{
protected:
    void SetUp() override
    {
        recorder = new RepaintRecorder(*grid); // the grid owns it
        grid->setCachedComponentImage(recorder);
        MessageLoop::settle(); // the first tick's catch-up
    }

    void forgetRepaints()
    {
        recorder->areas.clear();
        recorder->wholeRepaints = 0;
    }

    // Plays `steps` one after another, a tick each; what was invalidated.
    juce::RectangleList<int> repaintsWhilePlaying(std::initializer_list<int> steps)
    {
        forgetRepaints();
        for (const int step : steps)
        {
            play(true, step);
            MessageLoop::settle();
        }
        return recorder->areas;
    }

    juce::Rectangle<int> bandOf(int step) const
    {
        const auto& c = column(step);
        return c.stepLabel.getBounds().getUnion(c.octaveSlider.getBounds()).expanded(4, 0);
    }

    juce::Rectangle<int> dotOf(int page)
    {
        return StepGridLayout::playDot(pageButton(page).getBounds()).getSmallestIntegerContainer();
    }

    RepaintRecorder* recorder = nullptr;
};

TEST_F(StepSequencerRepaintTest, PlayingThePageShownRepaintsStripAndTheBandsItCrosses)
{
    const auto areas = repaintsWhilePlaying({ 3, 4, 5, 6 });
    EXPECT_EQ(recorder->wholeRepaints, 0);
    juce::RectangleList<int> allowed(overviewStrip());
    allowed.add(dotOf(0));
    for (const int step : { 3, 4, 5, 6 })
        allowed.add(bandOf(step));
    for (const auto& r : areas)
        EXPECT_TRUE(allowed.containsRectangle(r)) << r.toString();
    EXPECT_TRUE(areas.containsRectangle(bandOf(6)));
    EXPECT_TRUE(areas.containsRectangle(overviewStrip()));
}

TEST_F(StepSequencerRepaintTest, PlayingAnotherPageRepaintsTheStripAndDotsOnly)
{
    play(true, 14);
    MessageLoop::settle();
    const auto areas = repaintsWhilePlaying({ 15, 16, 17, 18 });
    EXPECT_EQ(recorder->wholeRepaints, 0);
    juce::RectangleList<int> allowed(overviewStrip());
    allowed.add(bandOf(14));
    allowed.add(bandOf(15));
    allowed.add(dotOf(0));
    allowed.add(dotOf(1));
    for (const auto& r : areas)
        EXPECT_TRUE(allowed.containsRectangle(r)) << r.toString();
    EXPECT_TRUE(areas.containsRectangle(dotOf(1)));
}

TEST_F(StepSequencerRepaintTest, AStillPictureRepaintsNothing)
{
    play(false, 5);
    MessageLoop::settle();
    forgetRepaints();
    MessageLoop::settle(6); // six ticks of the grid's 33 ms timer
    EXPECT_TRUE(recorder->areas.isEmpty()) << recorder->areas.getBounds().toString();
}

TEST_F(StepSequencerRepaintTest, AGateFromTheHostRepaintsTheStrip)
{
    const auto gate = ParamIdBuilder::step(40, "_gate"); // a hidden page: only the strip shows it
    forgetRepaints();
    setParam(gate, param(gate) > 0.5f ? 0.0f : 1.0f);
    ASSERT_TRUE(MessageLoop::waitUntil([this] { return recorder->areas.containsRectangle(overviewStrip()); },
                                       "a repaint of the overview strip"));
    EXPECT_EQ(recorder->wholeRepaints, 0);
}
} // namespace
