// Hosts that keep a run loop and a window per instance and are done with a view in their own way:
// they release it without removed() (or after taking its frame away), serve the loops from
// another thread than the one that attached the views (their engine's), remove and add instances
// while windows are open, and quit with several windows open, after their serving thread has
// stopped. Nothing may crash or hang, the plug-in must not use a host's loop once the view that
// registered it is gone, and the other windows must go on following the host.

#include "PluginInstance.h"
#include "UiLoop.h"

#include "support/XlibAtRunTime.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// One instance's run loop. Once the host is done with the instance it closes the loop (a host
// frees it with the instance): the plug-in must not use it after that.
class InstanceLoop : public UiLoop
{
public:
    Steinberg::tresult PLUGIN_API registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                                       Steinberg::Linux::FileDescriptor fd) override
    {
        usedAfterClose += closed.load() ? 1 : 0;
        return UiLoop::registerEventHandler(handler, fd);
    }
    Steinberg::tresult PLUGIN_API unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override
    {
        usedAfterClose += closed.load() ? 1 : 0;
        return UiLoop::unregisterEventHandler(handler);
    }

    std::atomic<bool> closed { false };
    std::atomic<int> usedAfterClose { 0 };
};

struct Hosted
{
    EditRecorder recorder;
    PluginInstance instance { recorder };
    InstanceLoop loop;
};

// Ends the run with a message when `what` has not finished in time: a hang would otherwise stop
// the whole program without a word.
class Watchdog
{
public:
    explicit Watchdog(std::string what)
        : watched(std::move(what)),
          thread([this] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!wake.wait_for(lock, UiLoop::patience, [this] { return done; }))
              {
                  std::fprintf(stderr, "hung: %s\n", watched.c_str());
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        wake.notify_one();
        thread.join();
    }

private:
    std::string watched;
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread thread;
};

bool showsSomething(const XlibAtRunTime::Picture& picture)
{
    for (const auto pixel : picture.pixels)
        if (pixel != picture.pixels.front())
            return true;
    return false;
}

// What the host's window of `hosted` shows: the view's own window within it.
XlibAtRunTime::Picture pictureOf(const XlibAtRunTime& x, const Hosted& hosted)
{
    const auto inside = x.children(hosted.instance.hostWindow());
    if (inside.empty())
        return {};
    const auto size = hosted.instance.viewSize();
    return x.picture(inside.front(), size.getWidth(), size.getHeight());
}

// Opens the view of `hosted` in a host window of the view's size, shown on top.
void openWindow(const XlibAtRunTime& x, Hosted& hosted)
{
    ASSERT_TRUE(hosted.instance.made());
    ASSERT_TRUE(hosted.instance.openView(hosted.loop, x));
    const auto size = hosted.instance.viewSize();
    x.resize(hosted.instance.hostWindow(), static_cast<unsigned>(size.getWidth()),
             static_cast<unsigned>(size.getHeight()));
    x.raise(hosted.instance.hostWindow());
}

// The host's UI thread serving every loop it has, in turn.
template <typename Done>
bool serveAll(const std::vector<InstanceLoop*>& loops, Done&& done,
              std::chrono::duration<double> timeout = UiLoop::patience)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        for (auto* loop : loops)
            loop->runOnce();
    }
    return true;
}

// The host moves the filter cutoff of `hosted`: its window must show the move while the host
// serves `loops`.
bool followsTheHost(const XlibAtRunTime& x, Hosted& hosted, const std::vector<InstanceLoop*>& loops)
{
    if (!serveAll(loops, [&] { return showsSomething(pictureOf(x, hosted)); }))
        return false;
    const auto before = pictureOf(x, hosted);
    const auto cutoff = PluginInstance::idOf("filterACutoff");
    auto& controller = hosted.instance.editController();
    controller.setParamNormalized(cutoff, controller.getParamNormalized(cutoff) < 0.5 ? 1.0 : 0.0);
    return serveAll(loops, [&] { return pictureOf(x, hosted).pixels != before.pixels; });
}

void serveFor(const std::vector<InstanceLoop*>& loops, std::chrono::milliseconds time)
{
    serveAll(
        loops, [] { return false; }, time);
}

const char* nameOf(PluginInstance::ViewEnd end)
{
    switch (end)
    {
        case PluginInstance::ViewEnd::removed:
            return "removed";
        case PluginInstance::ViewEnd::frameTakenFirst:
            return "frame taken first";
        case PluginInstance::ViewEnd::dropped:
            return "dropped";
    }
    return "";
}
} // namespace

// Three instances' windows, each on a loop of its own (the first loop lies lowest in memory, which
// the framework serves every window through). The first and then the second go the host's way,
// shown or hidden by their host, their loops closed as the host frees them; the last window must
// go on following the host, and nothing may use a closed loop.
TEST(SdkHostViewLifetime, ViewsThatGoWithoutRemovedLeaveTheOthersFollowingTheHost)
{
    const XlibAtRunTime x;
    ASSERT_TRUE(x.connected());
    for (const auto end : { PluginInstance::ViewEnd::dropped, PluginInstance::ViewEnd::frameTakenFirst })
        for (const bool hiddenFirst : { false, true })
        {
            SCOPED_TRACE(std::string(nameOf(end)) + (hiddenFirst ? ", hidden first" : ", shown"));
            auto hosted = std::make_unique<std::array<Hosted, 3>>();
            std::vector<InstanceLoop*> loops;
            for (auto& h : *hosted)
            {
                openWindow(x, h);
                loops.push_back(&h.loop);
            }
            for (int gone = 0; gone < 2; ++gone)
            {
                auto& going = (*hosted)[static_cast<size_t>(gone)];
                if (hiddenFirst)
                {
                    x.unmap(going.instance.hostWindow());
                    serveFor(loops, std::chrono::milliseconds(300));
                }
                const auto window = going.instance.hostWindow();
                going.instance.closeView(end);
                going.instance.release(PluginInstance::Order::componentFirst);
                going.loop.closed = true;
                loops.erase(loops.begin());
                EXPECT_TRUE(serveAll(loops, [&] { return x.children(window).empty(); }))
                    << "the plug-in's window stayed in the host's";
                x.destroy(window);
            }
            EXPECT_TRUE(followsTheHost(x, (*hosted)[2], loops)) << "the last window froze";
            (*hosted)[2].instance.closeView();
            for (const auto& h : *hosted)
                EXPECT_EQ(h.loop.usedAfterClose.load(), 0) << "a closed loop was used";
        }
}

// As one host's users do it: add an instance, open its window, remove the instance (its window
// hidden and its view released as it is), again and again, while another instance's window stays
// open; and alone, the host leaving the module with the instance (ModuleExit) and taking it up
// again (ModuleEntry) for the next, as it does for every instance it loads.
TEST(SdkHostViewLifetime, InstancesAddedAndRemovedWithTheirWindowOpenAgainAndAgain)
{
    const XlibAtRunTime x;
    ASSERT_TRUE(x.connected());
    for (const bool alone : { false, true })
    {
        SCOPED_TRACE(alone ? "alone, the module left with each" : "beside a window that stays");
        auto staying = alone ? nullptr : std::make_unique<Hosted>();
        if (staying != nullptr)
            openWindow(x, *staying);
        std::vector<std::unique_ptr<Hosted>> gone;
        // Taking the module up again starts the framework anew, which costs a sanitizer build
        // seconds: fewer repeats alone.
        const int repeats = alone ? 6 : 15;
        for (int repeat = 0; repeat < repeats; ++repeat)
        {
            SCOPED_TRACE("repeat " + std::to_string(repeat));
            auto added = std::make_unique<Hosted>();
            openWindow(x, *added);
            std::vector<InstanceLoop*> loops { &added->loop };
            if (staying != nullptr)
                loops.push_back(&staying->loop);
            ASSERT_TRUE(serveAll(loops, [&] { return showsSomething(pictureOf(x, *added)); }));
            added->instance.startProcessing();
            added->instance.pressKey(40);
            x.unmap(added->instance.hostWindow());
            serveFor(loops, std::chrono::milliseconds(100));
            const auto window = added->instance.hostWindow();
            added->instance.closeView(PluginInstance::ViewEnd::dropped);
            added->instance.release(repeat % 2 == 0 ? PluginInstance::Order::componentFirst
                                                    : PluginInstance::Order::controllerFirst);
            added->loop.closed = true;
            x.destroy(window);
            gone.push_back(std::move(added));
            if (alone)
            {
                ASSERT_TRUE(PluginModule::loaded().exitAndEnterAgain());
            }
        }
        if (staying != nullptr)
        {
            EXPECT_TRUE(followsTheHost(x, *staying, { &staying->loop })) << "the staying window froze";
            staying->instance.closeView();
        }
        for (const auto& g : gone)
            EXPECT_EQ(g->loop.usedAfterClose.load(), 0) << "a closed loop was used";
    }
}

// A host whose engine thread serves every instance's loop while its UI thread attaches the views,
// removes one instance and adds another with windows open, and at last quits with four windows
// open: the engine thread stops first, then the UI thread releases every view as it is and every
// instance, with nobody serving any loop. Before it releases a view, the UI thread serves that
// instance's loop once itself, as such a host does.
TEST(SdkHostViewLifetime, LoopsServedByTheEngineThreadAndAQuitWithFourWindowsOpen)
{
    const XlibAtRunTime x;
    ASSERT_TRUE(x.connected());
    std::vector<std::unique_ptr<Hosted>> hosted;
    std::mutex loopsLock;
    std::vector<InstanceLoop*> served;
    const auto add = [&] {
        hosted.push_back(std::make_unique<Hosted>());
        openWindow(x, *hosted.back());
        hosted.back()->instance.startProcessing();
        const std::lock_guard<std::mutex> lock(loopsLock);
        served.push_back(&hosted.back()->loop);
    };
    for (int i = 0; i < 4; ++i)
        add();

    std::atomic<bool> engineRuns { true };
    std::thread engine([&] {
        while (engineRuns)
        {
            {
                const std::lock_guard<std::mutex> lock(loopsLock);
                for (auto* loop : served)
                    loop->runOnce();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // Each window shown on top of the others in turn.
    const auto shownByTheEngine = [&](const Hosted& h) {
        x.raise(h.instance.hostWindow());
        const auto end = std::chrono::steady_clock::now() + UiLoop::patience;
        while (!showsSomething(pictureOf(x, h)))
        {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    };
    for (auto& h : hosted)
        EXPECT_TRUE(shownByTheEngine(*h));

    auto& removed = *hosted[1];
    {
        const std::lock_guard<std::mutex> lock(loopsLock);
        served.erase(served.begin() + 1);
    }
    {
        const Watchdog dog("removing an instance with its window open while the engine thread serves");
        // The UI thread serves the instance's loop a last time while the engine thread serves the
        // others, then releases the view as it is.
        removed.loop.runOnce();
        removed.instance.closeView(PluginInstance::ViewEnd::dropped);
        removed.instance.release(PluginInstance::Order::componentFirst);
        removed.loop.closed = true;
    }
    add();
    EXPECT_TRUE(shownByTheEngine(*hosted.back()));
    // A knob moved on the UI thread reaches a window the engine thread serves.
    {
        auto& watched = *hosted[2];
        ASSERT_TRUE(shownByTheEngine(watched));
        const auto before = pictureOf(x, watched);
        watched.instance.editController().setParamNormalized(PluginInstance::idOf("filterACutoff"), 1.0);
        const auto end = std::chrono::steady_clock::now() + UiLoop::patience;
        while (pictureOf(x, watched).pixels == before.pixels && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_NE(pictureOf(x, watched).pixels, before.pixels)
            << "a window served by the engine thread froze";
    }

    engineRuns = false;
    engine.join();
    {
        const Watchdog dog("quitting with four windows open after the engine thread stopped");
        for (auto& h : hosted)
        {
            h->loop.runOnce();
            h->instance.closeView(PluginInstance::ViewEnd::dropped);
            h->instance.release(PluginInstance::Order::componentFirst);
            h->loop.closed = true;
        }
    }
    for (const auto& h : hosted)
        EXPECT_EQ(h->loop.usedAfterClose.load(), 0) << "a closed loop was used";
}

// A host done with the module that takes it up again (ModuleExit, ModuleEntry) while it stays
// loaded: the framework has closed its display and starts anew, and nothing of the closed display
// may be used; a window opened then comes up and follows the host.
TEST(SdkHostViewLifetime, AWindowAfterTheModuleWasLeftAndTakenUpAgain)
{
    const XlibAtRunTime x;
    ASSERT_TRUE(x.connected());
    {
        Hosted before;
        openWindow(x, before);
        EXPECT_TRUE(followsTheHost(x, before, { &before.loop }));
        before.instance.closeView();
    }
    ASSERT_TRUE(PluginModule::loaded().exitAndEnterAgain());
    Hosted after;
    openWindow(x, after);
    EXPECT_TRUE(followsTheHost(x, after, { &after.loop })) << "no window after the module was taken up again";
    after.instance.closeView();
}
