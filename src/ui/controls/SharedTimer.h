#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

// A timer for live views that shares its ticks with every other SharedTimer of the same period:
// one framework timer per period calls them all back in one go. Forty views ticking every 33 ms
// then wake the message thread 30 times a second instead of once per view per period, which is
// most of what an open window costs when nothing changes. Used like juce::Timer: derive from it,
// override timerCallback, start and stop it. A view may stop or delete any SharedTimer,
// itself included, from its callback. While no window shows a live view (the host hides every
// plug-in window it keeps open), the clocks rest: no framework timer runs, and nothing ticks
// until they are woken. Message thread only.
class SharedTimer
{
public:
    SharedTimer() = default;
    virtual ~SharedTimer();

    SharedTimer(const SharedTimer&) = delete;
    SharedTimer& operator=(const SharedTimer&) = delete;

    virtual void timerCallback() = 0;

    // Starts (or restarts at a new period) the callbacks, every periodMs from the next tick of
    // that period's clock on.
    void startTimer(int periodMs);
    void stopTimer();

    bool isTimerRunning() const { return sharedClock != nullptr; }
    int getTimerInterval() const;

    // The periods whose clocks run now, shortest first (none while the clocks rest). Nothing in
    // the plug-in asks; tests do, to wait until every live view has ticked after a change.
    static std::vector<int> runningPeriods();

    // Stops every clock (true) or starts them again (false); clocks made while resting start
    // resting. Timers still start and stop as usual in the meantime.
    static void setResting(bool shouldRest);
    static bool isResting();

    // Ticks every started timer once now, each period's in one round, shortest period first: a
    // window shown again catches up at once instead of on the next ticks.
    static void tickAllNow();

    class Clock;

private:
    std::shared_ptr<Clock> sharedClock;
};
