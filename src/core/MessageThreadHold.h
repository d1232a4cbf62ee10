#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <optional>

// Keeps the framework's message thread between two of its messages while held, so that nothing
// the message thread calls back (a timer, an asynchronous update) runs into an object being built
// or torn down meanwhile. A juce::Timer stopped on another thread does not wait for a callback
// already running on the message thread, and one started in a constructor may fire before the
// constructor is done; this waits, and keeps the callbacks out.
//
// For an instance that a host may make and release on any thread: inside a Linux host without a
// view the message thread is the framework's own, which runs timers while the host builds or
// releases the instance on its thread. The framework's VST3 client deletes the processor under
// the same lock when the component goes last, but not when the controller does. Like the
// client's component, this keeps that message thread (and the framework) in being for its whole
// life, so that there is a thread to deliver the message that hold() waits for.
//
// hold() returns at once on the message thread itself. Elsewhere it waits until the message
// thread finishes the message it is in; like the client's own locking, it needs the message
// thread to go on delivering meanwhile: a host that makes or releases an instance on another
// thread while a view has attached its run loop must keep serving that loop.
class MessageThreadHold
{
public:
    // What keeps the framework's message thread in being while the returned object lives. The
    // plug-in's entry point sets it before it makes an instance; elsewhere (the tests, whose main
    // thread delivers the messages) it stays unset.
    using Keeper = std::shared_ptr<void> (*)();
    static void keepMessageThreadWith(Keeper keeper) { messageThreadKeeper.store(keeper); }

    // Held from the start.
    MessageThreadHold()
    {
        if (const auto keeper = messageThreadKeeper.load())
            messageThread = keeper();
        hold();
    }
    MessageThreadHold(const MessageThreadHold&) = delete;
    MessageThreadHold& operator=(const MessageThreadHold&) = delete;

    void hold()
    {
        if (juce::MessageManager::getInstanceWithoutCreating() != nullptr && !lock.has_value())
            lock.emplace();
    }

    void release() { lock.reset(); }

private:
    inline static std::atomic<Keeper> messageThreadKeeper { nullptr };

    // Declared first, destroyed last: the message thread is let go only once it is free again.
    std::shared_ptr<void> messageThread;
    std::optional<juce::MessageManagerLock> lock;
};
