#pragma once

// Runs the JUCE message loop for a while on the test's (message) thread, so that timers and
// asynchronous updates happen. The build does not permit modal loops, which leaves
// MessageManager::runDispatchLoopUntil out; this drives the same Linux dispatcher it would.

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// JUCE's Linux message dispatcher (juce_linux_Messaging.cpp): handles pending events, or
// returns false at once when there are none and `returnIfNoPendingMessages` is set.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace MessagePump
{
// Dispatches messages for `ms` milliseconds.
inline void runFor(int ms)
{
    jassert(juce::MessageManager::getInstance()->isThisTheMessageThread());
    const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}

// Dispatches messages until `done` holds; false if it still does not after `timeoutMs`.
inline bool runUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (!done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        runFor(2);
    }
    return true;
}
} // namespace MessagePump
