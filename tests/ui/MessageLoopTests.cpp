// The waits that every window test relies on: a settle lasts until each running timer has
// ticked after what the change posted, and until a desktop window has painted what was asked.

#include "support/MessageLoop.h"
#include "support/PeerPaints.h"
#include "ui/controls/SharedTimer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Notes, at each tick, whether the change had arrived.
struct WatchingTimer : SharedTimer
{
    explicit WatchingTimer(const bool& changeToWatch)
        : change(changeToWatch)
    {
    }
    void timerCallback() override { sawChange.push_back(change); }

    const bool& change;
    std::vector<bool> sawChange;
};

TEST(MessageLoop, SettleLastsUntilEveryRunningTimerTickedAfterWhatTheChangePosted)
{
    bool changed = false;
    WatchingTimer fast(changed), slow(changed);
    fast.startTimer(10);
    slow.startTimer(150);
    juce::MessageManager::callAsync([&changed] { changed = true; }); // a change that arrives later

    MessageLoop::settle();
    ASSERT_FALSE(slow.sawChange.empty());
    EXPECT_TRUE(slow.sawChange.back()) << "the slow timer's tick came after the change";
    EXPECT_TRUE(fast.sawChange.back());

    const auto slowTicks = slow.sawChange.size();
    MessageLoop::settle(2);
    EXPECT_GE(slow.sawChange.size(), slowTicks + 2);
}

TEST(MessageLoop, SettleLastsUntilADesktopWindowHasPaintedWhatWasAsked)
{
    juce::Component window;
    window.setSize(200, 100);
    window.addToDesktop(0);
    window.setVisible(true);
    {
        PeerPaints paints(window);
        EXPECT_EQ(paints.leftToPaint(), "the window's first paint");
        MessageLoop::settle(paints);
        EXPECT_EQ(paints.leftToPaint(), "");
        const int painted = paints.paints();

        window.repaint(10, 10, 20, 20);
        EXPECT_NE(paints.leftToPaint(), "");
        MessageLoop::settle(paints);
        EXPECT_EQ(paints.leftToPaint(), "");
        EXPECT_GT(paints.paints(), painted);
    }
    window.removeFromDesktop();
}
} // namespace
