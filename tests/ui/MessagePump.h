#pragma once

// Runs the message loop for a while, so that timers, asynchronous updates and posted messages
// are delivered as they would be in a host. The modal-loop helper JUCE offers for this is
// compiled out in our configuration; this calls the same per-message step its Linux plug-in
// client uses.

#include <juce_events/juce_events.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

namespace MessagePump
{
inline void runFor(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}

// Runs the loop until `done()` holds or `timeoutMilliseconds` have passed; returns done().
template <typename Predicate>
bool runUntil(Predicate&& done, int timeoutMilliseconds = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMilliseconds);
    while (!done() && juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    return done();
}
} // namespace MessagePump
