#pragma once

// The host's UI thread: the run loop that a plug-in's views attach to (VST3's Linux IRunLoop),
// and the frame each view sits in (IPlugFrame). A Linux host has no message loop a plug-in can
// post to; a view registers the file descriptors it wants watched, and the host calls it back on
// its UI thread when one is ready. A host may serve the loop from another thread than the one
// that attaches its views (as some serve it from their engine's thread): the list of handlers is
// kept under a lock, and one thread at a time serves.

#include "HostObject.h"

#include <pluginterfaces/gui/iplugview.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class UiLoop : public HostObject<Steinberg::Linux::IRunLoop>
{
public:
    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override
    {
        if (handler == nullptr)
            return Steinberg::kInvalidArgument;
        const std::lock_guard<std::recursive_mutex> lock(guard);
        handler->addRef();
        handlers.emplace_back(handler, fd);
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override
    {
        const std::lock_guard<std::recursive_mutex> lock(guard);
        const auto end = std::remove_if(handlers.begin(), handlers.end(), [handler](const auto& h) {
            if (h.first != handler)
                return false;
            h.first->release();
            return true;
        });
        handlers.erase(end, handlers.end());
        return Steinberg::kResultTrue;
    }

    // The plug-in's views watch descriptors only.
    Steinberg::tresult PLUGIN_API registerTimer(Steinberg::Linux::ITimerHandler*,
                                                Steinberg::Linux::TimerInterval) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API unregisterTimer(Steinberg::Linux::ITimerHandler*) override
    {
        return Steinberg::kNotImplemented;
    }

    // Far beyond any wait a sanitizer build needs on a loaded machine: only something that never
    // comes reaches it.
    static constexpr std::chrono::seconds patience { 60 };

    // Runs the loop until done() holds (true) or the time is up (false): waits on the registered
    // descriptors and hands each one that is ready to its handler.
    template <typename Done>
    bool runUntil(Done&& done, std::chrono::duration<double> timeout = patience)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done())
        {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            runOnce();
        }
        return true;
    }

    // Waits up to a few milliseconds for a descriptor and serves what is ready.
    void runOnce()
    {
        std::vector<std::pair<Steinberg::Linux::IEventHandler*, int>> serving;
        {
            const std::lock_guard<std::recursive_mutex> lock(guard);
            serving = handlers;
        }
        if (serving.empty())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return;
        }
        std::vector<pollfd> watched;
        for (const auto& h : serving)
            watched.push_back({ h.second, POLLIN, 0 });
        if (poll(watched.data(), watched.size(), 5) <= 0)
            return;
        // A handler may register or unregister others while it runs: only those still registered
        // are served, each held while it is called (the lock is not: a plug-in may register
        // descriptors from another thread meanwhile).
        for (const auto& w : watched)
            if ((w.revents & (POLLIN | POLLHUP | POLLERR)) != 0)
                for (const auto& h : serving)
                    if (h.second == w.fd && holdIfRegistered(h))
                    {
                        h.first->onFDIsSet(h.second);
                        h.first->release();
                    }
    }

    // Whether any view has registered a descriptor with this loop.
    bool serves() const
    {
        const std::lock_guard<std::recursive_mutex> lock(guard);
        return !handlers.empty();
    }

private:
    bool holdIfRegistered(const std::pair<Steinberg::Linux::IEventHandler*, int>& h)
    {
        const std::lock_guard<std::recursive_mutex> lock(guard);
        if (std::find(handlers.begin(), handlers.end(), h) == handlers.end())
            return false;
        h.first->addRef();
        return true;
    }

    mutable std::recursive_mutex guard;
    std::vector<std::pair<Steinberg::Linux::IEventHandler*, int>> handlers;
};

// The frame of one view: resizes it as asked, and lends it the UI thread's run loop.
class ViewFrame : public HostObject<Steinberg::IPlugFrame>
{
public:
    explicit ViewFrame(UiLoop& uiLoop)
        : loop(uiLoop)
    {
    }

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize) override
    {
        if (view == nullptr || newSize == nullptr)
            return Steinberg::kInvalidArgument;
        return view->onSize(newSize);
    }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(queried, Steinberg::Linux::IRunLoop::iid.toTUID()))
            return loop.queryInterface(queried, object);
        return HostObject::queryInterface(queried, object);
    }

private:
    UiLoop& loop;
};
