/*
 * Checks the filter panel through FilterPanelFixture. The two tabs choose which filter's section
 * is shown, and both sections share one layout at 400 x 160. Each section's three route buttons
 * mirror the osc1, osc2 and sub route parameters, where 0 is dry, 1 is filter A and 2 is filter B.
 * Clicks go through the message loop, and a route changed on another thread reaches the buttons at
 * the panel's timer tick. The padlock follows its parameter both ways.
 */
#include "FilterPanelFixture.h"
#include "WidgetFixture.h"
#include "support/MessageLoop.h"

#include "core/ParamIDs.h"
#include "support/RenderFixture.h"
#include "ui/controls/FilterPanel.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
class FilterPanelTest : public ::testing::Test
{
protected:
    // fixture and host are declared before panel, so both exist when the panel is built from
    // fixture.proc() and handed to the host at 400 x 160. The host keeps the unique_ptr and
    // returns a reference, which inside is then built around.
    FilterPanelTest()
        : panel(host.hold(std::make_unique<FilterPanel>(fixture.proc()), { 0, 0, 400, 160 })),
          inside(panel)
    {
    }

    // Lit states of one section's buttons, oscillator 1 first.
    std::array<bool, 3> lit(int section)
    {
        auto& s = inside.section(section);
        return { s.osc1RouteButton.getToggleState(), s.osc2RouteButton.getToggleState(),
                 s.subRouteButton.getToggleState() };
    }

    // A click as the user makes it: delivered through the message loop.
    static void click(juce::Button& button)
    {
        // triggerClick only posts the click to the message loop, so draining the loop is what runs
        // the button's handler before the test looks at its effect.
        button.triggerClick();
        MessageLoop::drain();
    }

    RenderFixture fixture;
    WidgetHost host;
    FilterPanel& panel;
    FilterPanelFixture inside;
};

// The five knobs are taken out of their owning pointers with get(), while the route buttons are
// plain members whose addresses are taken, so all eight can be checked for visibility in one loop.
std::vector<juce::Component*> controlsOf(FilterPanel::FilterSection& s)
{
    return { s.cutoffKnob.get(), s.resonanceKnob.get(), s.envModKnob.get(), s.decayKnob.get(),
             s.driveKnob.get(),  &s.osc1RouteButton,    &s.osc2RouteButton, &s.subRouteButton };
}
} // namespace

TEST_F(FilterPanelTest, OpensOnFilterAWithFilterBHidden)
{
    EXPECT_EQ(inside.selectedFilter(), 0);
    EXPECT_TRUE(inside.tab(0).getToggleState());
    EXPECT_FALSE(inside.tab(1).getToggleState());
    // Every control of filter B's section, knobs and route buttons alike, starts hidden while tab
    // A is on.
    for (auto* c : controlsOf(inside.section(0)))
        EXPECT_TRUE(c->isVisible());
    for (auto* c : controlsOf(inside.section(1)))
        EXPECT_FALSE(c->isVisible());

    // Each section names its own parameters and has its own tooltips; B's decay knob writes
    // filterBDecay.
    EXPECT_EQ(inside.section(1).decayKnob->getParamId(), "filterBDecay");
    EXPECT_EQ(inside.section(0).envModKnob->getTooltip(), "Filter A's own envelope pushing the cutoff.");
    EXPECT_EQ(
        inside.section(1).subRouteButton.getTooltip(),
        "Route Sub into Filter B (exclusive with the other filter). Off on both = dry, bypasses filtering "
        "entirely.");
}

TEST_F(FilterPanelTest, TabsSwitchSectionsAndStayOnWhenClickedAgain)
{
    click(inside.tab(1));
    EXPECT_EQ(inside.selectedFilter(), 1);
    EXPECT_FALSE(inside.tab(0).getToggleState());
    EXPECT_TRUE(inside.tab(1).getToggleState());
    EXPECT_TRUE(inside.section(1).cutoffKnob->isVisible());
    EXPECT_FALSE(inside.section(0).cutoffKnob->isVisible());

    // Clicking the tab that is already on does not turn it off, and filter B stays shown.
    click(inside.tab(1));
    EXPECT_TRUE(inside.tab(1).getToggleState());
    EXPECT_EQ(inside.selectedFilter(), 1);
    EXPECT_TRUE(inside.section(1).cutoffKnob->isVisible());
}

TEST_F(FilterPanelTest, LayoutAtFourHundredBySixtyPixels)
{
    // The lock sits at the top right and the two 174-wide tabs run 4 apart from x 9. Below them is
    // a row of three 124-wide route buttons at y 35 and then five 77-wide knobs from x 7 at y 61.
    EXPECT_EQ(inside.lockButton().getBounds(), juce::Rectangle<int>(367, 7, 26, 24));
    EXPECT_EQ(inside.tab(0).getBounds(), juce::Rectangle<int>(9, 7, 174, 24));
    EXPECT_EQ(inside.tab(1).getBounds(), juce::Rectangle<int>(187, 7, 174, 24));
    // Both sections get identical bounds, so only their visibility tells them apart.
    for (int section = 0; section < 2; ++section)
    {
        auto& s = inside.section(section);
        EXPECT_EQ(s.osc1RouteButton.getBounds(), juce::Rectangle<int>(9, 35, 124, 22));
        EXPECT_EQ(s.osc2RouteButton.getBounds(), juce::Rectangle<int>(137, 35, 124, 22));
        EXPECT_EQ(s.subRouteButton.getBounds(), juce::Rectangle<int>(265, 35, 124, 22));
        const ModulatableKnob* knobs[] { s.cutoffKnob.get(), s.resonanceKnob.get(), s.envModKnob.get(),
                                         s.decayKnob.get(), s.driveKnob.get() };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(knobs[i]->getBounds(), juce::Rectangle<int>(7 + 77 * i, 61, 77, 84));
    }

    // routeIndicatorSquares is static and gives three 4 x 4 squares 6 pixels apart for a tab area,
    // here filter A's, all at y 25.
    const auto squares = FilterPanel::routeIndicatorSquares(inside.tabArea(0));
    EXPECT_EQ(squares[0], juce::Rectangle<float>(88, 25, 4, 4));
    EXPECT_EQ(squares[1], juce::Rectangle<float>(94, 25, 4, 4));
    EXPECT_EQ(squares[2], juce::Rectangle<float>(100, 25, 4, 4));

    panel.setSize(10, 10); // too small for anything: nothing goes negative
    EXPECT_EQ(inside.tab(0).getWidth(), 0);
    EXPECT_EQ(inside.section(0).driveKnob->getWidth(), 0);
}

TEST_F(FilterPanelTest, RouteButtonsMirrorTheRouteParameters)
{
    fixture.setParam(ParamIDs::osc1Route, 1.0f);
    fixture.setParam(ParamIDs::osc2Route, 0.0f);
    fixture.setParam(ParamIDs::subRoute, 2.0f);
    // refreshRouteButtons reads the route parameters at once, without waiting for the panel's
    // timer.
    panel.refreshRouteButtons();
    // Route 1 lights a button in section A, route 2 in section B and route 0 in neither. So osc1
    // shows in A, sub in B and osc2 in no section.
    EXPECT_EQ(lit(0), (std::array<bool, 3> { true, false, false }));
    EXPECT_EQ(lit(1), (std::array<bool, 3> { false, false, true }));
}

TEST_F(FilterPanelTest, AClickRoutesIntoThisFilterAndALitButtonSendsTheSourceDry)
{
    fixture.setParam(ParamIDs::osc1Route, 1.0f);
    // Shows filter B, whose osc1 button the clicks below press.
    click(inside.tab(1));

    // Clicking the unlit button moves osc1 from filter A (1) to filter B (2), which also turns off
    // A's button for the same source.
    click(inside.section(1).osc1RouteButton);
    EXPECT_EQ(fixture.param(ParamIDs::osc1Route), 2.0f);
    EXPECT_FALSE(inside.section(0).osc1RouteButton.getToggleState());
    EXPECT_TRUE(inside.section(1).osc1RouteButton.getToggleState());

    // Clicking the button that is already lit writes 0 and sends the source dry, rather than
    // handing it back to filter A.
    click(inside.section(1).osc1RouteButton);
    EXPECT_EQ(fixture.param(ParamIDs::osc1Route), 0.0f);
    EXPECT_FALSE(inside.section(0).osc1RouteButton.getToggleState());
    EXPECT_FALSE(inside.section(1).osc1RouteButton.getToggleState());

    // The other sources are left alone.
    EXPECT_EQ(fixture.param(ParamIDs::osc2Route), 1.0f);
    EXPECT_EQ(fixture.param(ParamIDs::subRoute), 1.0f);
}

TEST_F(FilterPanelTest, RouteChangesFromTheHostShowWithoutAClick)
{
    EXPECT_TRUE(inside.section(0).osc2RouteButton.getToggleState());
    // The write runs on a thread of its own, and joining it before the loop runs makes sure the
    // value is in place when the panel's timer next ticks.
    std::thread automation([this] { fixture.setParam(ParamIDs::osc2Route, 2.0f); });
    automation.join();
    // The panel's own timer picks it up at its next tick.
    MessageLoop::settle();
    EXPECT_TRUE(inside.section(1).osc2RouteButton.getToggleState());
    EXPECT_FALSE(inside.section(0).osc2RouteButton.getToggleState());
}

TEST_F(FilterPanelTest, LockFollowsItsParameterBothWays)
{
    click(inside.lockButton());
    EXPECT_EQ(fixture.param(ParamIDs::filterLocked), 1.0f);
    // No message-loop run comes between setting the parameter and reading the button, so the
    // toggle follows the parameter as soon as it is set on this thread.
    fixture.setParam(ParamIDs::filterLocked, 0.0f);
    EXPECT_FALSE(inside.lockButton().getToggleState());
}
