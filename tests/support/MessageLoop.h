#pragma once

// Runs the message loop for a while, so that timers fire and asynchronous notifications and
// button clicks arrive, as they would in a host.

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
} // namespace MessageLoop
