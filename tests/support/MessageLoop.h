#pragma once

// Runs the message loop for a while, so that timers fire and asynchronous notifications and
// button clicks arrive, as they would in a host: `runFor` for tests, which poll; `waitFor`, which
// sleeps until each message comes as a host's event loop does, for measuring what an open window
// costs.

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own dispatch step (its modal loops, which would offer this, are compiled out).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace MessageLoop
{
inline void runFor(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    do
    {
        while (juce::dispatchNextMessageOnSystemQueue(true))
        {
        }
        juce::Thread::sleep(1);
    } while (juce::Time::getMillisecondCounter() < end);
}

// Runs the message loop until condition() holds or timeoutSeconds pass; true when it held. The
// bound is generous: it only keeps a test that waits for something that never comes from hanging.
template <typename Condition>
bool waitUntil(Condition&& condition, double timeoutSeconds = 30.0)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutSeconds * 1000.0;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return condition();
        while (juce::dispatchNextMessageOnSystemQueue(true))
        {
        }
        juce::Thread::sleep(1);
    }
    return true;
}

// Waits for each message and dispatches it; the window's timers keep it returning.
inline void waitFor(double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue(false);
}
} // namespace MessageLoop
