// Instances made, used and released on any thread, several at once, as hosts that load projects on
// worker threads do, with and without a window open and with the host's UI thread serving its
// run loop or busy elsewhere. Nothing may crash or hang, and making an instance never waits for
// the UI thread: in the tsan tree the bundle is built with ThreadSanitizer too, which watches it.

#include "PluginInstance.h"
#include "UiLoop.h"

#include "support/XlibAtRunTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int threadCount = 16;
constexpr int rounds = 6;

struct Hosted
{
    EditRecorder recorder;
    PluginInstance instance { recorder };
};

// One instance made, run for a few blocks and released on the calling thread; false when it was
// not made or played nothing.
bool makeUseAndRelease(int index)
{
    Hosted hosted;
    if (!hosted.instance.made())
        return false;
    hosted.instance.startProcessing();
    hosted.instance.pressKey(36 + index % 24);
    const auto end = std::chrono::steady_clock::now() + UiLoop::patience;
    while (hosted.instance.blocksDone() < 4 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    hosted.instance.editController().setParamNormalized(PluginInstance::idOf("filterACutoff"), 0.25);
    hosted.instance.release(index % 2 == 0 ? PluginInstance::Order::componentFirst
                                           : PluginInstance::Order::controllerFirst);
    return hosted.instance.blocksDone() >= 4;
}

// Rounds of `threadCount` threads that each make, use and release an instance at once, while
// `meanwhile` runs on the calling thread until a round is done. Returns how many instances did
// not work.
template <typename Meanwhile>
int roundsOnManyThreads(Meanwhile&& meanwhile)
{
    std::atomic<int> failed { 0 };
    for (int round = 0; round < rounds; ++round)
    {
        std::atomic<int> finished { 0 };
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t)
            threads.emplace_back([t, &failed, &finished] {
                if (!makeUseAndRelease(t))
                    ++failed;
                ++finished;
            });
        meanwhile([&finished] { return finished.load() == threadCount; });
        for (auto& thread : threads)
            thread.join();
    }
    return failed.load();
}

// Runs `work` on another thread and waits for it without serving any loop, as a UI thread that
// waits for its loader does. False when it did not finish in time; the loop is then served until
// it does, so that the run goes on to report it.
template <typename Work>
bool finishesWhileTheUiThreadWaits(UiLoop& loop, Work&& work)
{
    auto done = std::async(std::launch::async, std::forward<Work>(work));
    if (done.wait_for(UiLoop::patience) == std::future_status::ready)
        return true;
    loop.runUntil([&done] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return false;
}

// A view open on this thread's loop.
struct OpenWindow
{
    explicit OpenWindow(UiLoop& loop)
    {
        ok = x.connected() && hosted.instance.made() && hosted.instance.openView(loop, x);
    }
    XlibAtRunTime x;
    Hosted hosted;
    bool ok = false;
};
} // namespace

TEST(SdkHostAnyThread, SixteenThreadsMakeAndReleaseInstancesAtOnce)
{
    EXPECT_EQ(roundsOnManyThreads([](auto&& roundDone) {
                  while (!roundDone())
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }),
              0);
}

TEST(SdkHostAnyThread, SixteenThreadsMakeAndReleaseInstancesWhileAWindowIsServed)
{
    UiLoop loop;
    OpenWindow window(loop);
    ASSERT_TRUE(window.ok);
    EXPECT_EQ(roundsOnManyThreads([&loop](auto&& roundDone) { EXPECT_TRUE(loop.runUntil(roundDone)); }), 0);
    window.hosted.instance.closeView();
}

TEST(SdkHostAnyThread, SixteenThreadsMakeAndReleaseInstancesWhileAWindowGoesUnserved)
{
    UiLoop loop;
    OpenWindow window(loop);
    ASSERT_TRUE(window.ok);
    // The UI thread waits for the threads: no message reaches the window meanwhile.
    int failed = 0;
    EXPECT_TRUE(finishesWhileTheUiThreadWaits(loop, [&failed] {
        failed = roundsOnManyThreads([](auto&& roundDone) {
            while (!roundDone())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    })) << "instances made and released on other threads waited for the UI thread";
    EXPECT_EQ(failed, 0);
    // The window is served again afterwards.
    EXPECT_TRUE(
        loop.runUntil([&window] { return !window.x.children(window.hosted.instance.hostWindow()).empty(); }));
    window.hosted.instance.closeView();
}

// A host's UI thread that waits for its loader: the instance is made and released on the loader
// while a window is attached, removed and not yet released, or gone.
TEST(SdkHostAnyThread, AnInstanceIsMadeWhileTheUiThreadWaitsForIt)
{
    const struct Case
    {
        const char* name;
        void (*before)(PluginInstance&);
        // What is left to do with the view afterwards.
        PluginInstance::ViewEnd end;
    } cases[] = {
        { "a window attached", [](PluginInstance&) {}, PluginInstance::ViewEnd::removed },
        { "a window removed and not yet released",
          [](PluginInstance& instance) { instance.plugView().removed(); }, PluginInstance::ViewEnd::dropped },
    };
    for (const auto& c : cases)
    {
        UiLoop loop;
        OpenWindow window(loop);
        ASSERT_TRUE(window.ok) << c.name;
        ASSERT_TRUE(loop.runUntil(
            [&window] { return !window.x.children(window.hosted.instance.hostWindow()).empty(); }));
        c.before(window.hosted.instance);
        bool worked = false;
        EXPECT_TRUE(finishesWhileTheUiThreadWaits(loop, [&worked] { worked = makeUseAndRelease(0); }))
            << "with " << c.name << ", making an instance on another thread waited for the UI thread";
        EXPECT_TRUE(worked) << c.name;
        window.hosted.instance.closeView(c.end);
    }
}
