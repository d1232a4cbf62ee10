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
zelkor_mended_framework_file(juce_events/messages/juce_MessageManager.cpp
    MENDS _lockExitLeavesTheMessageThreadInIt _lockExitWaitsForTheMessageThread
          _initialiserCountedUnguarded _initialiserCountedUnderALock)
