#include "support/MessageLoop.h"
#include "ui/controls/SharedTimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
// Counts its ticks.
struct CountingTimer : SharedTimer
{
    explicit CountingTimer(std::function<void()> onTickToUse = {})
        : onTick(std::move(onTickToUse))
    {
    }

    void timerCallback() override
    {
        ++ticks;
        if (onTick)
            onTick();
    }

    int ticks = 0;
    std::function<void()> onTick;
};
} // namespace

TEST(SharedTimer, TimersOfOnePeriodTickTogetherAndStopWhenAsked)
{
    CountingTimer first, second, slower;
    // A round of the first timer is open from its tick until the next message.
    const auto roundOfTheFirst = std::make_shared<bool>(false);
    first.onTick = [roundOfTheFirst] {
        *roundOfTheFirst = true;
        juce::MessageManager::callAsync([roundOfTheFirst] { *roundOfTheFirst = false; });
    };
    int secondTicksInARoundOfTheFirst = 0;
    second.onTick = [&secondTicksInARoundOfTheFirst, roundOfTheFirst] {
        secondTicksInARoundOfTheFirst += *roundOfTheFirst ? 1 : 0;
    };
    first.startTimer(20);
    MessageLoop::waitUntil([&] { return first.ticks >= 1; }, "the first timer's first tick");
    const int firstTicksAlone = first.ticks;
    second.startTimer(20); // started between two ticks, still ticks in the same rounds
    slower.startTimer(45);
    EXPECT_EQ(second.getTimerInterval(), 20);

    MessageLoop::waitUntil([&] { return second.ticks >= 3 && slower.ticks >= 2; },
                           "three ticks of the second timer and two of the slower one");
    EXPECT_EQ(first.ticks - second.ticks, firstTicksAlone);
    // Each of the second's ticks came in the same round as one of the first's, although it was
    // started a period later: in the message of the first's tick, before the next one.
    EXPECT_EQ(secondTicksInARoundOfTheFirst, second.ticks);
    // The rates themselves: a 45 ms timer ticks less often than a 20 ms one.
    EXPECT_LT(slower.ticks, first.ticks);

    first.stopTimer();
    EXPECT_FALSE(first.isTimerRunning());
    const int stoppedAt = first.ticks;
    const int secondAtStop = second.ticks;
    MessageLoop::waitUntil([&] { return second.ticks >= secondAtStop + 3; },
                           "three more rounds of the period after one timer stopped");
    EXPECT_EQ(first.ticks, stoppedAt);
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
    MessageLoop::waitUntil([&] { return killer.ticks >= 3; }, "three ticks of the killing timer");

    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(selfStopping.ticks, 1);

    // The last timer of a period may stop itself; the period's clock goes with it and a new
    // start makes a fresh one.
    killer.onTick = [&] { killer.stopTimer(); };
    MessageLoop::waitUntil([&] { return !killer.isTimerRunning(); },
                           "the last timer of its period to stop itself");
    EXPECT_TRUE(SharedTimer::runningPeriods().empty());
    starter.startTimer(15);
    MessageLoop::waitUntil([&] { return ticksAfterStart >= 2; },
                           "two ticks of a timer started on a fresh clock");
}

TEST(SharedTimer, NamesThePeriodsWhoseClocksRun)
{
    EXPECT_TRUE(SharedTimer::runningPeriods().empty());
    CountingTimer fast, slow, alsoFast;
    slow.startTimer(70);
    fast.startTimer(30);
    alsoFast.startTimer(30);
    EXPECT_EQ(SharedTimer::runningPeriods(), (std::vector<int> { 30, 70 }));
    fast.stopTimer();
    EXPECT_EQ(SharedTimer::runningPeriods(), (std::vector<int> { 30, 70 }));
    alsoFast.stopTimer();
    EXPECT_EQ(SharedTimer::runningPeriods(), std::vector<int> { 70 });
    slow.startTimer(30); // a new period moves the timer to another clock
    EXPECT_EQ(SharedTimer::runningPeriods(), std::vector<int> { 30 });
}
