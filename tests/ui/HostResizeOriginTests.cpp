// Which sizes from the host are the user's: a window on the screen of Xvfb, with the pointer's
// buttons held through the X server (XTEST) where a drag of the window's edge holds them, outside
// the window.
#include "support/MessageLoop.h"
#include "support/SyntheticMouse.h"
#include "support/XTestInput.h"
#include "ui/editor/HostResizeOrigin.h"

#include <gtest/gtest.h>

namespace
{
// Where no window lies on the test's screen: the host's frame, for a drag of the window's edge.
const juce::Point<int> outsideTheWindow { 1900, 1000 };

class PluginWindow : public juce::Component
{
public:
    PluginWindow() { setBounds(0, 0, 300, 200); }
};

class HostResize : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(input.available()); }

    void show()
    {
        window.addToDesktop(0);
        window.setVisible(true);
        MessageLoop::drain();
        ASSERT_TRUE(window.isShowing());
    }

    void holdButtonOutside()
    {
        input.moveTo(outsideTheWindow);
        input.press();
    }

    XTestInput input;
    PluginWindow window;
    // The origin's clock, which the test moves on.
    double nowMs = 1000.0;
    HostResizeOrigin origin { window, [this] { return nowMs; } };
    const juce::Point<float> asked { 600.0f, 400.0f };
    const juce::Point<float> other { 500.0f, 333.0f };
};
} // namespace

TEST_F(HostResize, NothingIsTheUsersBeforeTheWindowShows)
{
    holdButtonOutside();
    EXPECT_FALSE(origin.isTheUsers(other, 1.0f));
}

// A size from the host is its own (a default while the window opens, a size kept from an earlier
// session, a layout of its windows) unless the user is resizing: a button held outside the window,
// pressed after it showed, is a drag of its edge. A size at once after the drag (its last motion's)
// is the user's too; one that comes later is the host's again.
TEST_F(HostResize, ADragOfTheEdgeIsAButtonHeldOutsideTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(show());
    EXPECT_FALSE(origin.isTheUsers(other, 1.0f)) << "no button held";
    holdButtonOutside();
    EXPECT_TRUE(origin.isTheUsers(other, 1.0f));
    input.release();
    nowMs += 50.0;
    EXPECT_TRUE(origin.isTheUsers(other + juce::Point<float>(10.0f, 7.0f), 1.0f)) << "at once after the drag";
    nowMs += HostResizeOrigin::afterDragMs;
    EXPECT_FALSE(origin.isTheUsers(other + juce::Point<float>(20.0f, 14.0f), 1.0f)) << "well after the drag";
}

// A size the window asked for is the host's answer, late or not, within the window pixel the
// conversion to the window's own pixels rounds up, at any scale; until the user chooses a size.
TEST_F(HostResize, ASizeTheWindowAskedForIsTheHostsAnswer)
{
    ASSERT_NO_FATAL_FAILURE(show());
    holdButtonOutside();
    origin.asked(asked);
    origin.asked(asked * 2.0f);
    for (const float scale : { 1.0f, 1.5f, 2.0f })
    {
        EXPECT_FALSE(origin.isTheUsers(asked, scale)) << scale;
        EXPECT_FALSE(origin.isTheUsers(asked + juce::Point<float>(scale, scale), scale)) << scale;
        EXPECT_FALSE(origin.isTheUsers(asked * 2.0f, scale))
            << "an answer to an earlier size, after a later one";
    }
    EXPECT_TRUE(origin.isTheUsers(asked + juce::Point<float>(3.0f, 0.0f), 1.0f));

    // The user chose a size: the sizes asked before are no answers to wait for.
    origin.asked(asked);
    origin.userChose();
    EXPECT_TRUE(origin.isTheUsers(asked, 1.0f));
}

// The click that opened the window may still be held as it shows: no drag, until it ends.
TEST_F(HostResize, TheClickThatOpenedTheWindowIsNoDrag)
{
    holdButtonOutside();
    ASSERT_NO_FATAL_FAILURE(show());
    EXPECT_TRUE(origin.awaitsTheOpeningClicksEnd());
    EXPECT_FALSE(origin.isTheUsers(other, 1.0f));

    input.release();
    ASSERT_TRUE(MessageLoop::waitUntil([this] { return !origin.awaitsTheOpeningClicksEnd(); },
                                       "the end of the opening click to be seen"));
    holdButtonOutside();
    EXPECT_TRUE(origin.isTheUsers(other, 1.0f));
}

// A press in the window is no resize: a size the host gives afterwards, without a button held,
// is the host's own, however soon it comes.
TEST_F(HostResize, APressInTheWindowMakesNoSizeTheUsers)
{
    DesktopMouse mouse(window);
    MessageLoop::drain();
    EXPECT_FALSE(origin.isTheUsers(other, 1.0f));
    mouse.press(window, { 10.0f, 10.0f });
    mouse.release(window, { 10.0f, 10.0f });
    EXPECT_FALSE(origin.isTheUsers(other, 1.0f));
    EXPECT_FALSE(origin.isTheUsers(other * 1.3f, 1.0f));
}
