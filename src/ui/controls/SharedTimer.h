#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

// A timer for live views that shares its ticks with every other SharedTimer of the same period:
// one framework timer per period calls them all back in one go. Forty views ticking every 33 ms
// then wake the message thread 30 times a second instead of once per view per period, which is
// most of what an open window costs when nothing changes. Used like juce::Timer: derive from it,
// override timerCallback, start and stop it. A view may stop or delete any SharedTimer,
// itself included, from its callback. Message thread only.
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

    // The periods whose clocks run now, shortest first. Nothing in the plug-in asks; tests do, to
    // wait until every live view has ticked after a change.
    static std::vector<int> runningPeriods();

    class Clock;

private:
    std::shared_ptr<Clock> sharedClock;
};
