# The VST3 client (juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp).
#
# - Run loops of several views. Every view of the process registers the host's run loop in one
#   multiset, and the client erased the loop by key when a view was removed: closing one window
#   forgot the loop for every other open window. Their descriptors were no longer served and
#   nothing was dispatched until the last view went: the other windows froze, and a release on
#   another thread waited for the message thread for good. The mended client erases one entry.
#   (Later JUCE mends it in its own way.)
# - Blocks longer than announced. The client keeps the plug-in's channels in scratch buffers of
#   the largest block the host announced, and processed whatever block the host sent in them: a
#   longer block was written past their end (the heap corrupt). The mended client remembers the
#   size it prepared and plays a longer block as parts of at most that size
#   (src/plugin/OversizedBlocks.h).
# - One framework life for the module. The client started the framework (its message manager and
#   its own message thread) with the first instance and shut it down with the last. Instances made
#   and released at once on several threads met a framework being shut down: a message thread
#   locking a freed queue, a lock waited for on a thread that had been told to quit. The framework
#   now lives from ModuleEntry (or the first instance, for a host that skips it) to the last
#   ModuleExit. The client also noted the kind of wrapper again, in one variable for all threads,
#   for every instance made; it is noted once.
# - Views a host drops. A view registered the host's run loop from its frame, and the client forgot
#   it only in removed(), asking the frame again. Hosts that release a view without removed(), or
#   take its frame away first, left the loop registered: the framework went on using a loop the
#   host had freed, and windows served through it froze. A view now keeps the loop it registered
#   and hands it back when removed or released; with no host loop left, the framework's own thread
#   serves it again.
# - Host threads. Hosts may serve their loop from another thread than the one that attaches the
#   views, and stop serving it before they release the views (as at quit): the client switched the
#   message thread to whichever host thread served last, so two host threads could dispatch at
#   once, and a view or instance released on another thread waited for a message thread nobody
#   served any more. Host threads now take turns at the framework, and a thread that needs the
#   message thread while a host's thread serves the framework takes its turn as the message thread
#   rather than wait (the framework's own thread, which always serves, is still waited for).
# - Host contexts. The factory, one for the whole module, kept the host context last given to it
#   and released it when it went. Hosts that keep a context in each instance they host give the
#   factory that instance's context and free it with the instance: with two instances, the one
#   made last removed first, the factory's end (with the other, at quit) called into a freed
#   context and the host crashed. The factory now keeps none: an instance has its host context
#   from initialize(), as VST3 has it.

# Host contexts.
set(_factoryKeepsTheHostContext [[
    tresult PLUGIN_API setHostContext (FUnknown* context) override
    {
        host.loadFrom (context);

        if (host != nullptr)
        {
            Vst::String128 name;
            host->getName (name);

            return kResultTrue;
        }

        return kNotImplemented;
    }]])
set(_factoryKeepsNoHostContext [[
    tresult PLUGIN_API setHostContext (FUnknown* context) override
    {
        VSTComSmartPtr<Vst::IHostApplication> hostApplication;
        hostApplication.loadFrom (context);
        return hostApplication != nullptr ? kResultTrue : kNotImplemented;
    }]])

# Run loops of several views.
set(_removedViewForgetsEveryView
    "refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });")
set(_removedViewForgetsItsOwn [[refreshAttachedEventLoop ([this, runLoop]
            {
                const auto it = hostRunLoops.find (runLoop);

                if (it != hostRunLoops.end())
                    hostRunLoops.erase (it);
            });]])

# Blocks longer than announced.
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

# One framework life for the module.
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

# Host threads take turns at the framework; views keep the loop they registered.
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
          _processWritesPastTheScratchBuffers _processPlaysLongBlocksInParts
          _factoryKeepsTheHostContext _factoryKeepsNoHostContext)
