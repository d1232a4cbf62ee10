#pragma once

// Runs the message loop as a host's would, until what a window test waits for has happened,
// however busy the machine:
// - waitUntil(condition, "what"): until the condition holds;
// - drain(): until no message is left, enough for a click or an asynchronous notification;
// - settle(): until the window is at rest after a change: the messages it posted delivered, each
//   running SharedTimer (every live view's) ticked since, and nothing left to paint.
// Each wait has a bound of seconds that only a wait for something that never comes reaches; the
// test then fails, naming what never came. No wait lasts a fixed time: on a busy machine a
// sanitizer build may need many times longer than on a quiet one.

#include "support/TimerRounds.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <string>

namespace juce
{
// JUCE's own dispatch step (its modal loops, which would offer this, are compiled out).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace MessageLoop
{
// Far beyond any wait a sanitizer build needs on a loaded machine.
inline constexpr double patienceSeconds = 30.0;

// What a settle waits to see painted; a window that is not on the desktop paints nothing.
class Screen
{
public:
    virtual ~Screen() = default;
    // Called after each message: a stand-in for the window system paints here.
    virtual void afterMessage() {}
    // What is still to be painted, in words; empty when nothing is.
    virtual std::string leftToPaint() const = 0;
};

inline double millisecondsNow()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// Delivers every message posted so far and every one they post, until none is left (true) or
// the clock passes `endMs` (false).
template <typename AfterMessage>
bool deliverAll(double endMs, AfterMessage&& afterMessage)
{
    while (juce::dispatchNextMessageOnSystemQueue(true))
    {
        afterMessage();
        if (millisecondsNow() >= endMs)
            return false;
    }
    afterMessage();
    return true;
}

// Runs the loop until condition() holds with no message left (true) or timeoutSeconds pass
// (false).
template <typename Condition, typename AfterMessage>
bool runUntil(Condition&& condition, double timeoutSeconds, AfterMessage&& afterMessage)
{
    const auto endMs = millisecondsNow() + timeoutSeconds * 1000.0;
    for (;;)
    {
        if (deliverAll(endMs, afterMessage) && condition())
            return true;
        if (millisecondsNow() >= endMs)
            return false;
        juce::Thread::sleep(1);
    }
}

inline void reportNeverCame(const std::string& what, double timeoutSeconds)
{
    ADD_FAILURE() << "waited " << timeoutSeconds << " s for " << what << ", which never came";
}

// Runs the loop until condition() holds; the test fails naming `what` when it does not within
// timeoutSeconds. True when it held.
template <typename Condition>
bool waitUntil(Condition&& condition, const std::string& what, double timeoutSeconds = patienceSeconds)
{
    if (runUntil(condition, timeoutSeconds, [] {}))
        return true;
    reportNeverCame(what, timeoutSeconds);
    return false;
}

// Delivers messages until none is left (true), or until `maxMessages` have been delivered with
// more still to come (false): a loop in which each message posts another never empties. Counts
// messages, not time, so that the bound holds on a loaded machine too.
inline bool emptiesWithin(int maxMessages)
{
    for (int delivered = 0; delivered <= maxMessages; ++delivered)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            return true;
    return false;
}

// Runs the loop until no message is left: a click or an asynchronous notification has arrived.
inline void drain()
{
    waitUntil([] { return true; }, "the message queue to empty");
}

// Runs the loop until the window is at rest after a change: the messages the change posted are
// delivered, then every running SharedTimer clock ticks `timerRounds` times (twice where one
// view reacts to what another's tick changed), the queue is empty again and `screen` (if any)
// has nothing left to paint.
inline void settleWatching(Screen* screen, int timerRounds)
{
    const auto afterMessage = [screen] {
        if (screen != nullptr)
            screen->afterMessage();
    };
    // What the change posted arrives before the ticks that must see it.
    if (!runUntil([] { return true; }, patienceSeconds, afterMessage))
    {
        reportNeverCame("the message queue to empty", patienceSeconds);
        return;
    }
    TimerRounds rounds;
    const auto leftToPaint = [screen] { return screen != nullptr ? screen->leftToPaint() : std::string(); };
    const auto atRest = [&] {
        rounds.joinNewClocks();
        return rounds.fewest() >= timerRounds && leftToPaint().empty();
    };
    if (runUntil(atRest, patienceSeconds, afterMessage))
        return;
    auto missing = rounds.shortOf(timerRounds);
    const auto paint = leftToPaint();
    if (!paint.empty())
        missing += (missing.empty() ? "" : "; ") + paint;
    reportNeverCame("the window to settle (" + missing + ")", patienceSeconds);
}

// A window that is not on the desktop, or whose painting the test does not look at.
inline void settle(int timerRounds = 1)
{
    settleWatching(nullptr, timerRounds);
}

inline void settle(Screen& screen, int timerRounds = 1)
{
    settleWatching(&screen, timerRounds);
}
} // namespace MessageLoop
