#include "support/MessageLoop.h"
#include "ui/controls/SharedTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
// Counts its ticks and notes when each came.
struct CountingTimer : SharedTimer
{
    explicit CountingTimer(std::function<void()> onTickToUse = {})
        : onTick(std::move(onTickToUse))
    {
    }

    void timerCallback() override
    {
        ++ticks;
        ticksAt.push_back(juce::Time::getMillisecondCounterHiRes());
        if (onTick)
            onTick();
    }

    int ticks = 0;
    std::vector<double> ticksAt;
    std::function<void()> onTick;
};
} // namespace

TEST(SharedTimer, TimersOfOnePeriodTickTogetherAndStopWhenAsked)
{
    CountingTimer first, second, slower;
    first.startTimer(20);
    MessageLoop::runFor(7);
    second.startTimer(20); // started later, still ticks in the same rounds
    slower.startTimer(45);
    EXPECT_EQ(second.getTimerInterval(), 20);

    MessageLoop::runFor(400);
    ASSERT_GE(second.ticks, 3);
    EXPECT_LE(first.ticks - second.ticks, 1);
    // Each of the second's ticks came in the same round as one of the first's, moments apart,
    // although it was started 7 ms later.
    for (const auto at : second.ticksAt)
        EXPECT_TRUE(std::any_of(first.ticksAt.begin(), first.ticksAt.end(), [at](double firstAt) {
            return std::abs(firstAt - at) < 1.0;
        })) << at;
    EXPECT_GE(slower.ticks, 2);
    EXPECT_LT(slower.ticks, first.ticks);

    first.stopTimer();
    EXPECT_FALSE(first.isTimerRunning());
    const int stoppedAt = first.ticks;
    MessageLoop::runFor(60);
    EXPECT_EQ(first.ticks, stoppedAt);
    EXPECT_GT(second.ticks, stoppedAt - 1);
}

TEST(SharedTimer, ACallbackMayStopOrDeleteTimersOfItsOwnRound)
{
    auto victim = std::make_unique<CountingTimer>();
    CountingTimer* victimPointer = victim.get();
    CountingTimer selfStopping;
    selfStopping.onTick = [&] { selfStopping.stopTimer(); };
    CountingTimer killer([&] { victim.reset(); });
    int ticksAfterStart = 0;
    CountingTimer starter;
    starter.onTick = [&] { ++ticksAfterStart; };

    killer.startTimer(15);
    victimPointer->startTimer(15);
    selfStopping.startTimer(15);
    MessageLoop::runFor(400);

    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(selfStopping.ticks, 1);
    EXPECT_GE(killer.ticks, 3);

    // The last timer of a period may stop itself; the period's clock goes with it and a new
    // start makes a fresh one.
    killer.onTick = [&] { killer.stopTimer(); };
    MessageLoop::runFor(200);
    EXPECT_FALSE(killer.isTimerRunning());
    starter.startTimer(15);
    MessageLoop::runFor(300);
    EXPECT_GE(ticksAfterStart, 2);
}
