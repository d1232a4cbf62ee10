# The plug-in's own message thread, which serves the framework while no host loop does
# (juce_audio_plugin_client/utility/juce_LinuxMessageThread.h, and the wait it needs beside the
# Linux message loop in juce_events/native/juce_linux_Messaging.cpp).
#
# It opened the X display as it started, with no window to show: a host rendering without a window
# tied itself to whatever X server DISPLAY named, or to ":0" without one, and died with it when
# that server went away. The display is now opened by the first window. And it looked for messages
# every millisecond, a thousand wake-ups a second for an instance with no window; it now sleeps
# until a descriptor of the framework's (its message queue, the display once open) is ready,
# looking again at most every 100 ms, and is woken to stop.
#
# The header is written before the client's copy, which includes it.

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
