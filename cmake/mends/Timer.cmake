# The timers (juce_events/timers/juce_Timer.cpp).
#
# A timer stopped on another thread returned while its callback was still running on the message
# thread, so an object holding a timer could not be destroyed off that thread (hosts make and
# release instances on threads of their own). A stop on another thread now waits for a callback
# already running, never for the message thread to come round.

set(_timerCallbackUnrecorded [[
            const LockType::ScopedUnlockType ul (lock);

            JUCE_TRY
            {
                timer->timerCallback();
            }
            JUCE_CATCH_EXCEPTION
]])
set(_timerCallbackRecorded [[
            timerInCallback = timer;
            threadInTimerCallback = Thread::getCurrentThreadId();

            {
                const LockType::ScopedUnlockType ul (lock);

                JUCE_TRY
                {
                    timer->timerCallback();
                }
                JUCE_CATCH_EXCEPTION
            }

            timerInCallback = nullptr;
            timerCallbackFinished.signal();
]])
set(_timerThreadUnawareOfCallbacks [[
class Timer::TimerThread  : private Thread,]])
set(_timerThreadRecordsItsCallback [[
// The timer whose callback is running, on which thread, and the end of each callback (under the
// timer thread's lock).
static Timer* timerInCallback = nullptr;
static Thread::ThreadID threadInTimerCallback = {};
static WaitableEvent timerCallbackFinished;

class Timer::TimerThread  : private Thread,]])
set(_timerStoppedMidCallback [[
void Timer::stopTimer() noexcept
{
    const TimerThread::LockType::ScopedLockType sl (TimerThread::lock);
]])
set(_timerStoppedAfterItsCallback [[
void Timer::stopTimer() noexcept
{
    const TimerThread::LockType::ScopedLockType sl (TimerThread::lock);

    // Stopped on another thread during its callback: the caller may be about to delete it.
    while (timerInCallback == this && threadInTimerCallback != Thread::getCurrentThreadId())
    {
        const TimerThread::LockType::ScopedUnlockType ul (TimerThread::lock);
        timerCallbackFinished.wait (1);
    }
]])
zelkor_mended_framework_file(juce_events/timers/juce_Timer.cpp
    MENDS _timerCallbackUnrecorded _timerCallbackRecorded
          _timerThreadUnawareOfCallbacks _timerThreadRecordsItsCallback
          _timerStoppedMidCallback _timerStoppedAfterItsCallback)
