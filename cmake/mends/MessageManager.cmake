# The message manager (juce_events/messages/juce_MessageManager.cpp).
#
# - A MessageManagerLock taken on another thread can go while the message thread is still
#   signalling it: the waiting thread sees the flag set before the event is signalled, takes the
#   lock, does its work and destroys the lock, event and all, under the message thread's feet.
#   A host that releases an instance on a thread of its own runs into it (ThreadSanitizer shows
#   it). The mended exit() waits, as the lock's failure path already does, until the message
#   thread has left the lock. (Later JUCE mends it in its own way.)
# - The framework counts its users (instances, views, the module) in a plain integer: instances
#   made and released at once on several threads raced on it. The count is kept under a lock.
# - Whether a thread may touch the framework (currentThreadHasLockedMessageManager()) is asked on
#   any thread, the audio thread included, without the lock that guards the message thread's ID,
#   while host threads that take turns at the framework change that ID: a data race. The ID is
#   also kept in an atomic, written where it is, and the question reads that.

set(_lockExitLeavesTheMessageThreadInIt [[
        if (blockingMessage != nullptr)
        {
            blockingMessage->releaseEvent.signal();]])
set(_lockExitWaitsForTheMessageThread [[
        if (blockingMessage != nullptr)
        {
            {
                ScopedLock lock (blockingMessage->ownerCriticalSection);
                blockingMessage->owner.set (nullptr);
            }

            blockingMessage->releaseEvent.signal();]])

set(_initialiserCountedUnguarded [[
ScopedJuceInitialiser_GUI::ScopedJuceInitialiser_GUI()  { if (numScopedInitInstances++ == 0) initialiseJuce_GUI(); }
ScopedJuceInitialiser_GUI::~ScopedJuceInitialiser_GUI() { if (--numScopedInitInstances == 0) shutdownJuce_GUI(); }]])
set(_initialiserCountedUnderALock [[
static std::recursive_mutex scopedInitLock;

ScopedJuceInitialiser_GUI::ScopedJuceInitialiser_GUI()
{
    const std::lock_guard<std::recursive_mutex> lock { scopedInitLock };

    if (numScopedInitInstances++ == 0)
        initialiseJuce_GUI();
}

ScopedJuceInitialiser_GUI::~ScopedJuceInitialiser_GUI()
{
    const std::lock_guard<std::recursive_mutex> lock { scopedInitLock };

    if (--numScopedInitInstances == 0)
        shutdownJuce_GUI();
}]])

set(_messageThreadKnownUnderItsLockAlone [[
MessageManager::MessageManager() noexcept
  : messageThreadId (Thread::getCurrentThreadId())
{]])
set(_messageThreadAlsoKnownWithoutALock [[
// messageThreadId for the threads that ask without its lock.
static std::atomic<Thread::ThreadID> messageThreadIdWithoutALock { nullptr };

MessageManager::MessageManager() noexcept
  : messageThreadId (Thread::getCurrentThreadId())
{
    messageThreadIdWithoutALock = messageThreadId;]])
set(_messageThreadChangedUnderItsLockAlone [[
    if (std::exchange (messageThreadId, thisThread) != thisThread)]])
set(_messageThreadChangedForBoth [[
    messageThreadIdWithoutALock = thisThread;

    if (std::exchange (messageThreadId, thisThread) != thisThread)]])
set(_messageThreadReadRacing
    "return thisThread == messageThreadId || thisThread == threadWithLock.get();")
set(_messageThreadReadAtomically
    "return thisThread == messageThreadIdWithoutALock.load() || thisThread == threadWithLock.get();")

zelkor_mended_framework_file(juce_events/messages/juce_MessageManager.cpp
    MENDS _lockExitLeavesTheMessageThreadInIt _lockExitWaitsForTheMessageThread
          _initialiserCountedUnguarded _initialiserCountedUnderALock
          _messageThreadKnownUnderItsLockAlone _messageThreadAlsoKnownWithoutALock
          _messageThreadChangedUnderItsLockAlone _messageThreadChangedForBoth
          _messageThreadReadRacing _messageThreadReadAtomically)
