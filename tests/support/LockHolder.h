#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <thread>

// Holds a lock on a thread of its own until released, or until it gives up after `patienceMs`,
// so that a test can show that some other thread never waits for the lock.
class LockHolder
{
public:
    // beforeLetting runs on the holding thread, still under the lock, once it is released.
    LockHolder(juce::CriticalSection& lock, int patienceMs, std::function<void()> beforeLetting = {})
        : thread([this, &lock, patienceMs, beforeLetting = std::move(beforeLetting)] {
              const juce::ScopedLock held(lock);
              holding = true;
              gaveUp = !released.wait(patienceMs);
              if (beforeLetting)
                  beforeLetting();
          })
    {
        while (!holding)
            std::this_thread::yield();
    }

    ~LockHolder()
    {
        if (thread.joinable())
            release();
    }

    // Lets go of the lock; true if the holder was still waiting to be released.
    bool release()
    {
        released.signal();
        thread.join();
        return !gaveUp;
    }

private:
    juce::WaitableEvent released;
    std::atomic<bool> holding { false };
    std::atomic<bool> gaveUp { false };
    std::thread thread;
};
