# Faults of Debian's JUCE 7.0.5, mended in copies of the framework's sources that the build
# compiles in place of the originals. Later JUCE has the first two mended (in its own way).
#
# - A MessageManagerLock taken on another thread can go while the message thread is still
#   signalling it: the waiting thread sees the flag set before the event is signalled, takes the
#   lock, does its work and destroys the lock, event and all, under the message thread's feet.
#   A host that releases an instance on a thread of its own runs into it (ThreadSanitizer shows
#   it). The mended exit() waits, as the lock's failure path already does, until the message
#   thread has left the lock.
# - Every view of the process registers the host's run loop in one multiset, and the VST3 client
#   erases the loop by key when a view is removed: closing one window forgets the loop for every
#   other open window. Their descriptors are no longer served and nothing is dispatched until the
#   last view goes: the other windows freeze, and a release on another thread waits for the
#   message thread for good. The mended client erases one entry.
# - The VST3 client keeps the plug-in's channels in scratch buffers of the largest block the host
#   announced, and processes whatever block the host sends in them: a longer block is written past
#   their end (the heap is corrupt). The mended client remembers the size it prepared and plays a
#   longer block as parts of at most that size (src/plugin/OversizedBlocks.h).
#
# Instances on any thread. Hosts make and release instances on threads of their own, several at
# once, with windows open or not.
# - The VST3 client started the framework (its message manager and, on Linux, its own message
#   thread) with the first instance and shut it down with the last, counting its users in a plain
#   integer. Instances made and released at once on several threads raced on that count and met a
#   framework being shut down: a message thread locking a freed queue, a lock waited for on a
#   thread that had been told to quit. The framework now lives from ModuleEntry (or the first
#   instance, for a host that skips it) to the last ModuleExit, and its count is kept under a lock.
# - A timer stopped on another thread returned while its callback was still running on the
#   message thread, so an object holding a timer could not be destroyed off that thread. A stop on
#   another thread now waits for a callback already running (never for the message thread to come
#   round).
# - The parameter tree starts its timer before it adds its parameters, and the timer's flush read
#   the table the constructor was still filling. The constructor now fills it under the lock the
#   flush takes.
# - The kind of wrapper being made was kept in a list shared by all threads, and the client noted
#   it again in one variable for every instance made; it is now one per thread, and noted once.
#
# The plug-in's own message thread (while no host loop serves the framework). It opened the X
# display as it started, with no window to show: a host rendering without a window tied itself to
# whatever X server DISPLAY named, or to ":0" without one, and died with it when that server went
# away. The display is now opened by the first window. And it looked for messages every
# millisecond, a thousand wake-ups a second for an instance with no window; it now sleeps until a
# descriptor of the framework's (its message queue, the display once open) is ready, looking again
# at most every 100 ms, and is woken to stop.
#
# Views a host drops, and host threads. A view registers the host's run loop from its frame and
# the client forgot it only in removed(), asking the frame again. Hosts that release a view
# without removed(), or take its frame away first, left the loop registered: the framework went on
# using a loop the host had freed, and windows served through it froze. A view now keeps the loop
# it registered and hands it back when removed or released; with no host loop left, the
# framework's own thread serves it again. Hosts may also serve their loop from another thread than
# the one that attaches the views, and stop serving it before they release the views (as at quit):
# the client switched the message thread to whichever host thread served last, so two host threads
# could dispatch at once, and a view or instance released on another thread waited for a message
# thread nobody served any more. Host threads now take turns at the framework, and a thread that
# needs the message thread while a host's thread serves the framework takes its turn as the
# message thread rather than wait (the framework's own thread, which always serves, is still
# waited for).

get_target_property(_zelkor_framework juce::juce_events INTERFACE_JUCE_MODULE_PATH)
set(_zelkor_mends "${CMAKE_BINARY_DIR}/framework-mends")

# Writes a copy of the framework's `file` (a path inside its modules folder) into the mends
# folder: after MENDS, pairs of variable names, the text in the first of each pair replaced with
# the one in the second (the build fails when a wrong text is not there), and every #include "..."
# of a file beside the original pointed at the original, unless a mended copy of it is already
# written (so a mended header is written before the files that include it). The copy is written
# only when it changes, so that configuring again rebuilds nothing.
function(zelkor_mended_framework_file file)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "MENDS")
    set(original "${_zelkor_framework}/${file}")
    set(mended "${_zelkor_mends}/${file}")
    get_filename_component(originalFolder "${original}" DIRECTORY)
    get_filename_component(mendedFolder "${mended}" DIRECTORY)

    file(READ "${original}" text)
    list(LENGTH arg_MENDS count)
    math(EXPR odd "${count} % 2")
    if(odd)
        message(FATAL_ERROR "zelkor_mended_framework_file(${file}): MENDS takes pairs of names")
    endif()
    while(arg_MENDS)
        list(POP_FRONT arg_MENDS wrong right)
        string(FIND "${text}" "${${wrong}}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${original} is not the file this build mends (${wrong}): check "
                                "whether it still has the fault described in ZelkorFrameworkMends.cmake")
        endif()
        string(REPLACE "${${wrong}}" "${${right}}" text "${text}")
    endwhile()

    string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${text}")
    list(REMOVE_DUPLICATES includes)
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" included "${include}")
        # Lexically: the copy's folder may not exist yet, and "missing/../x" names nothing on disk.
        cmake_path(SET mendedIncluded NORMALIZE "${mendedFolder}/${included}")
        if(NOT EXISTS "${mendedIncluded}" AND EXISTS "${originalFolder}/${included}")
            string(REPLACE "${include}" "#include \"${originalFolder}/${included}\"" text "${text}")
        endif()
    endforeach()

    set(written "")
    if(EXISTS "${mended}")
        file(READ "${mended}" written)
    endif()
    if(NOT written STREQUAL text)
        file(WRITE "${mended}" "${text}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")
endfunction()

# Compiles `target`'s mended copy of `file` instead of the original.
function(zelkor_compile_mended target file)
    get_target_property(sources ${target} INTERFACE_SOURCES)
    list(TRANSFORM sources REPLACE "^${_zelkor_framework}/${file}$" "${_zelkor_mends}/${file}")
    set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${sources}")
endfunction()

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

# One count of the framework's users for every thread (see "Instances on any thread" above).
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

# A timer stopped on another thread waits for its callback (see "Instances on any thread" above).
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

# The plug-in's message thread sleeps while it has nothing to do (see "The plug-in's own message
# thread" above).
set(_noWaitWithoutTheRunLoopLock [[
//==============================================================================
void LinuxEventLoop::registerFdCallback (]])
set(_waitWithoutTheRunLoopLock [[
void waitForNextEventOnSystemQueue (int timeoutMs)
{
    std::vector<pollfd> watched;

    if (auto* runLoop = InternalRunLoop::getInstanceWithoutCreating())
        for (auto fd : runLoop->getRegisteredFds())
            watched.push_back ({ fd, POLLIN, 0 });

    poll (watched.data(), static_cast<nfds_t> (watched.size()), timeoutMs);
}

//==============================================================================
void LinuxEventLoop::registerFdCallback (]])
zelkor_mended_framework_file(juce_events/native/juce_linux_Messaging.cpp
    MENDS _noWaitWithoutTheRunLoopLock _waitWithoutTheRunLoopLock)

zelkor_mended_framework_file(juce_events/juce_events.cpp)
zelkor_compile_mended(juce_events juce_events/juce_events.cpp)

set(_removedViewForgetsEveryView
    "refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });")
set(_removedViewForgetsItsOwn [[refreshAttachedEventLoop ([this, runLoop]
            {
                const auto it = hostRunLoops.find (runLoop);

                if (it != hostRunLoops.end())
                    hostRunLoops.erase (it);
            });]])
# (The client's source has CRLF line ends: each replaced text is one line.)
set(_clientWithoutParts "#include <juce_audio_processors/format_types/juce_VST3Common.h>")
set(_clientWithParts [[#include <juce_audio_processors/format_types/juce_VST3Common.h>
#include "plugin/OversizedBlocks.h"]])
set(_prepareForgetsTheBlockSize "bufferMapper.prepare (bufferSize);")
set(_prepareRemembersTheBlockSize [[bufferMapper.prepare (bufferSize);
        preparedBlockSize = bufferSize;]])
set(_processWritesPastTheScratchBuffers "tresult PLUGIN_API process (Vst::ProcessData& data) override")
set(_processPlaysLongBlocksInParts [[tresult PLUGIN_API process (Vst::ProcessData& data) override
    {
        return OversizedBlocks::process (data, preparedBlockSize, processSetup.sampleRate,
                                         [this] (Vst::ProcessData& part) { return processPreparedBlock (part); });
    }

    // The longest block the scratch buffers hold (preparePlugin).
    int preparedBlockSize = 0;

    tresult processPreparedBlock (Vst::ProcessData& data)]])


# The plug-in's own message thread: no display, and a wait instead of a poll (see "The plug-in's
# own message thread" above). Written before the client that includes it.
set(_messageThreadOpensTheDisplay [[
        MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        XWindowSystem::getInstance();
]])
set(_messageThreadLeavesTheDisplayToWindows [[
        MessageManager::getInstance()->setCurrentThreadAsMessageThread();
]])
set(_messageThreadPolls [[
            if (! dispatchNextMessageOnSystemQueue (true))
                Thread::sleep (1);]])
set(_messageThreadWaits [[
            if (! dispatchNextMessageOnSystemQueue (true))
                waitForNextEventOnSystemQueue (100);]])
set(_messageThreadStoppedAfterItsSleep [[
        signalThreadShouldExit();
        stopThread (-1);]])
set(_messageThreadWokenToStop [[
        signalThreadShouldExit();
        MessageManager::callAsync ([] {});
        stopThread (-1);]])
set(_messageThreadWaitUndeclared [[
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
]])
set(_messageThreadWaitDeclared [[
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);

// Waits until a descriptor of the framework's is ready or timeoutMs have passed (implemented
// beside it).
void waitForNextEventOnSystemQueue (int timeoutMs);
]])
zelkor_mended_framework_file(juce_audio_plugin_client/utility/juce_LinuxMessageThread.h
    MENDS _messageThreadOpensTheDisplay _messageThreadLeavesTheDisplayToWindows
          _messageThreadPolls _messageThreadWaits
          _messageThreadStoppedAfterItsSleep _messageThreadWokenToStop
          _messageThreadWaitUndeclared _messageThreadWaitDeclared)

# One framework life for the module (see "Instances on any thread" above).
set(_frameworkLivesPerInstance [[
bool initModule();
bool initModule()
{
   #if JUCE_MAC
    initialiseMacVST();
   #endif

    return true;
}

bool shutdownModule();
bool shutdownModule()
{
    return true;
}]])
set(_frameworkLivesWithTheModule [[
bool initModule();
bool initModule()
{
   #if JUCE_MAC
    initialiseMacVST();
   #endif

   #if JUCE_LINUX || JUCE_BSD
    ModuleFrameworkLife::begin();
   #endif

    return true;
}

bool shutdownModule();
bool shutdownModule()
{
   #if JUCE_LINUX || JUCE_BSD
    ModuleFrameworkLife::end();
   #endif

    return true;
}]])
set(_frameworkLifeUnknown [[
static void assertHostMessageThread()
{]])
set(_frameworkLifeKnown [[
#if JUCE_LINUX || JUCE_BSD
// The framework and its message thread, from ModuleEntry (or the first instance of a host that
// skips it) to the last ModuleExit, not from the first instance to the last: instances made and
// released on several threads never meet a framework being shut down or started again.
class ModuleFrameworkLife
{
public:
    static void begin()
    {
        const std::lock_guard<std::mutex> lock { mutex };

        if (life == nullptr)
        {
            PluginHostType::jucePlugInClientCurrentWrapperType = AudioProcessor::wrapperType_VST3;
            life = new Life();
        }
    }

    static void end()
    {
        const std::lock_guard<std::mutex> lock { mutex };
        delete std::exchange (life, nullptr);
    }

    // A new instance's processor. The client's own way notes the wrapper type again for every
    // instance, in one variable for all threads; begin() has noted it.
    static AudioProcessor* createProcessor()
    {
        AudioProcessor::setTypeOfNextNewPlugin (AudioProcessor::wrapperType_VST3);
        auto* processor = ::createPluginFilter();
        AudioProcessor::setTypeOfNextNewPlugin (AudioProcessor::wrapperType_Undefined);
        return processor;
    }

private:
    struct Life
    {
        ScopedJuceInitialiser_GUI framework;
        SharedResourcePointer<MessageThread> messageThread;
    };

    // Not destroyed at exit: a host that quits without ModuleExit may still run other threads.
    static inline std::mutex mutex;
    static inline Life* life = nullptr;
};
#endif

static void assertHostMessageThread()
{]])
set(_processorMadeNotingTheWrapperType
    "pluginInstance (createPluginFilterOfType (AudioProcessor::wrapperType_VST3).release()),")
set(_processorMadeAsTheModuleNotedIt "pluginInstance (ModuleFrameworkLife::createProcessor()),")
set(_instanceStartsTheFramework [[
    tresult PLUGIN_API createInstance (FIDString cid, FIDString sourceIid, void** obj) override
    {
        ScopedJuceInitialiser_GUI libraryInitialiser;]])
set(_instanceFindsTheModulesFramework [[
    tresult PLUGIN_API createInstance (FIDString cid, FIDString sourceIid, void** obj) override
    {
       #if JUCE_LINUX || JUCE_BSD
        ModuleFrameworkLife::begin();
       #endif

        ScopedJuceInitialiser_GUI libraryInitialiser;]])

# Host threads take turns at the framework (see "Views a host drops, and host threads" above).
set(_hostThreadsDispatchAtOnce [[
    void PLUGIN_API onFDIsSet (Steinberg::Linux::FileDescriptor fd) override
    {
        updateCurrentMessageThread();
        LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
    }]])
set(_hostThreadsTakeTurns [[
    void PLUGIN_API onFDIsSet (Steinberg::Linux::FileDescriptor fd) override
    {
        const std::scoped_lock turn { hostThreadTurn() };
        updateCurrentMessageThread();
        LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
    }

    // Held by a host's thread while it works in the framework as its message thread.
    static std::recursive_mutex& hostThreadTurn()
    {
        static std::recursive_mutex turn;
        return turn;
    }

    // Whether the framework's own message thread serves it, rather than a host's thread.
    static bool frameworkThreadServes()
    {
        SharedResourcePointer<MessageThread> frameworkThread;
        return frameworkThread->isRunning();
    }

    // With hostThreadTurn() held: while a host's thread serves the framework (which a host may
    // have stopped doing), the calling thread becomes the message thread rather than wait for it.
    static void takeMessageThreadFromHost()
    {
        if (! frameworkThreadServes())
            hostMessageThreadState.setStateWithAction (HostMessageThreadAttached::yes,
                                                       [] { MessageManager::getInstance()->setCurrentThreadAsMessageThread(); });
    }]])
set(_viewsRegisterTheirLoopAnonymously [[
    void registerHandlerForFrame (IPlugFrame* plugFrame)
    {
        if (auto* runLoop = getRunLoopFromFrame (plugFrame))
        {
            refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.insert (runLoop); });
            updateCurrentMessageThread();
        }
    }]])
set(_viewsKeepTheLoopTheyRegister [[
    Steinberg::Linux::IRunLoop* registerHandlerForFrame (IPlugFrame* plugFrame)
    {
        auto* runLoop = getRunLoopFromFrame (plugFrame);

        if (runLoop != nullptr)
        {
            const std::scoped_lock turn { hostThreadTurn() };
            refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.insert (runLoop); });
            updateCurrentMessageThread();
        }

        return runLoop;
    }]])
set(_viewsAskTheirFrameForTheLoop [[
    void unregisterHandlerForFrame (IPlugFrame* plugFrame)
    {
        if (auto* runLoop = getRunLoopFromFrame (plugFrame))]])
set(_viewsHandBackTheLoop [[
    void unregisterRunLoop (Steinberg::Linux::IRunLoop* runLoop)
    {
        if (runLoop != nullptr)]])
set(_noLoopLeavesTheFrameworkUnserved [[
        if (hostRunLoops.begin() != hostRunLoops.end())
            attachedEventLoop = AttachedEventLoop (*hostRunLoops.begin(), this);
    }]])
set(_noLoopLeavesTheFrameworkToItsThread [[
        if (hostRunLoops.begin() != hostRunLoops.end())
            attachedEventLoop = AttachedEventLoop (*hostRunLoops.begin(), this);
        else if (! messageThread->isRunning())
            hostMessageThreadState.setStateWithAction (HostMessageThreadAttached::no,
                                                       [this]() { messageThread->start(); });
    }]])
set(_waitsForTheMessageThread "const MessageManagerLock mmLock;")
set(_takesItsTurnAtTheMessageThread "const ScopedMessageThreadTurn mmLock;")
set(_noTurnForHostThreads [[
HostMessageThreadState EventHandler::hostMessageThreadState;

#endif]])
set(_turnForHostThreads [[
HostMessageThreadState EventHandler::hostMessageThreadState;

// Where the client needs the message thread from a thread that may not be it: while a host's thread
// serves the framework, this thread takes its turn as the message thread; else the framework's own
// thread, which always serves, is waited for (without the turn: that thread may need it). A
// view's calls from the host take their turn too, as the host's thread that attaches a view need
// not be the one that serves its loop.
class ScopedHostThreadTurn
{
public:
    ScopedHostThreadTurn()
    {
        // The framework's own thread may be the caller, or be what the caller waits for.
        if (EventHandler::frameworkThreadServes())
            return;

        turn.emplace (EventHandler::hostThreadTurn());
        EventHandler::takeMessageThreadFromHost();
    }

private:
    std::optional<std::scoped_lock<std::recursive_mutex>> turn;
};

class ScopedMessageThreadTurn
{
    const ScopedHostThreadTurn turn;
    const MessageManagerLock lock;
};

#endif]])
set(_viewResizedBesideHostThreads [[
        tresult PLUGIN_API onSize (ViewRect* newSize) override
        {]])
set(_viewResizedInItsTurn [[
        tresult PLUGIN_API onSize (ViewRect* newSize) override
        {
           #if JUCE_LINUX || JUCE_BSD
            const ScopedHostThreadTurn turn;
           #endif
]])
set(_viewAttachesAnonymously [[
            eventHandler->registerHandlerForFrame (plugFrame);]])
set(_viewKeepsItsLoop [[
            if (attachedRunLoop == nullptr)
                attachedRunLoop = eventHandler->registerHandlerForFrame (plugFrame);

            // The rest of attached() in this thread's turn at the framework.
            const ScopedHostThreadTurn turn;]])
set(_viewRemovedThroughItsFrame [[
                component = nullptr;
            }

           #if JUCE_LINUX || JUCE_BSD
            eventHandler->unregisterHandlerForFrame (plugFrame);
           #endif]])
set(_viewRemovedThroughItsLoop [[
               #if ! (JUCE_LINUX || JUCE_BSD)
                component = nullptr;
               #endif
            }

           #if JUCE_LINUX || JUCE_BSD
            detachFromHost();
           #endif]])
set(_viewDroppedStillAttached [[
        std::unique_ptr<ContentWrapperComponent, MessageManagerLockedDeleter> component;]])
set(_viewDroppedDetaches [[
        std::unique_ptr<ContentWrapperComponent, MessageManagerLockedDeleter> component;

        // The host's run loop this view registered, until the view is removed or goes.
        Steinberg::Linux::IRunLoop* attachedRunLoop = nullptr;

        // The window goes and the loop is handed back: what removed() does, and what a view that
        // the host releases without removed() (or after taking its frame away) does as it goes.
        void detachFromHost()
        {
            const ScopedMessageThreadTurn turn;
            component = nullptr;
            eventHandler->unregisterRunLoop (std::exchange (attachedRunLoop, nullptr));
        }

    public:
        ~JuceVST3Editor() override
        {
            detachFromHost();
        }

    private:]])
zelkor_mended_framework_file(juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp
    MENDS _removedViewForgetsEveryView _removedViewForgetsItsOwn
          _frameworkLifeUnknown _frameworkLifeKnown
          _frameworkLivesPerInstance _frameworkLivesWithTheModule
          _processorMadeNotingTheWrapperType _processorMadeAsTheModuleNotedIt
          _instanceStartsTheFramework _instanceFindsTheModulesFramework
          _hostThreadsDispatchAtOnce _hostThreadsTakeTurns
          _viewsRegisterTheirLoopAnonymously _viewsKeepTheLoopTheyRegister
          _viewsAskTheirFrameForTheLoop _viewsHandBackTheLoop
          _noLoopLeavesTheFrameworkUnserved _noLoopLeavesTheFrameworkToItsThread
          _waitsForTheMessageThread _takesItsTurnAtTheMessageThread
          _noTurnForHostThreads _turnForHostThreads
          _viewResizedBesideHostThreads _viewResizedInItsTurn
          _viewAttachesAnonymously _viewKeepsItsLoop
          _viewRemovedThroughItsFrame _viewRemovedThroughItsLoop
          _viewDroppedStillAttached _viewDroppedDetaches
          _clientWithoutParts _clientWithParts
          _prepareForgetsTheBlockSize _prepareRemembersTheBlockSize
          _processWritesPastTheScratchBuffers _processPlaysLongBlocksInParts)
zelkor_mended_framework_file(juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp)
zelkor_compile_mended(juce_audio_plugin_client_VST3 juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp)

# The parameter tree flushes its parameters into its value tree from a timer that it starts before
# it has them all (see "Instances on any thread" above).
set(_treeFilledUnderItsTimer [[
    for (auto& item : parameterLayout.parameters)
        item->accept (PushBackVisitor (*this));

    state = ValueTree (valueTreeType);
}]])
set(_treeFilledBeforeItsTimerFlushes [[
    // The timer runs already: its flush waits until every parameter is in.
    const ScopedLock lock (valueTreeChanging);

    for (auto& item : parameterLayout.parameters)
        item->accept (PushBackVisitor (*this));

    state = ValueTree (valueTreeType);
}]])
zelkor_mended_framework_file(juce_audio_processors/utilities/juce_AudioProcessorValueTreeState.cpp
    MENDS _treeFilledUnderItsTimer _treeFilledBeforeItsTimerFlushes)

# The kind of wrapper an instance is made for, one per thread (see "Instances on any thread"
# above).
set(_wrapperTypeInASharedList
    "static ThreadLocalValue<AudioProcessor::WrapperType> wrapperTypeBeingCreated;")
set(_wrapperTypePerThread
    "static thread_local AudioProcessor::WrapperType wrapperTypeBeingCreated = AudioProcessor::wrapperType_Undefined;")
set(_wrapperTypeReadFromTheList "wrapperType (wrapperTypeBeingCreated.get())")
set(_wrapperTypeReadFromTheThread "wrapperType (wrapperTypeBeingCreated)")
zelkor_mended_framework_file(juce_audio_processors/processors/juce_AudioProcessor.cpp
    MENDS _wrapperTypeInASharedList _wrapperTypePerThread
          _wrapperTypeReadFromTheList _wrapperTypeReadFromTheThread)

zelkor_mended_framework_file(juce_audio_processors/juce_audio_processors.cpp)
zelkor_compile_mended(juce_audio_processors juce_audio_processors/juce_audio_processors.cpp)
