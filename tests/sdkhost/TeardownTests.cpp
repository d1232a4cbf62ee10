// Sixteen instances released in each order a host may release them (the component first or the
// controller first, on the UI thread or on another), while NaN is in flight through
// the controller and through process(), the host's handler takes milliseconds over each
// performEdit, and two of them have a window whose timers tell the host of the stored defaults.
// Nothing may run into a released instance or call the host after its release: in the sanitizer
// trees the bundle is built with the same sanitizer as this program, so that AddressSanitizer and
// ThreadSanitizer watch the teardown.

#include "PluginInstance.h"
#include "UiLoop.h"

#include "support/XlibAtRunTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr int instanceCount = 16;
// Every eighth instance has a window.
constexpr int windowEvery = 8;
constexpr auto slowHandler = std::chrono::milliseconds(3);

// Parameters the host sends NaN to: their defaults are what the plug-in announces in return.
const char* const nanTargets[] = { "volume",       "tune",          "accent",       "filterACutoff",
                                   "filterADrive", "osc1Level",     "osc2Level",    "subLevel",
                                   "decay",        "slideTime",     "seqBpm",       "swing",
                                   "osc1Pan",      "filterBCutoff", "filterBDrive", "limiterThreshold" };

// A window that has been opened before: no first start, whose preset would keep a slow handler
// busy for seconds.
void rememberAnEarlierWindow()
{
    const std::filesystem::path folder =
        std::filesystem::path(std::getenv("HOME")) / ".config" / "QuarvoClone";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "prefs.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Prefs uiScalePercent=\"50\"/>\n";
}

struct Hosted
{
    Hosted()
        : recorder(slowHandler),
          instance(recorder)
    {
    }
    EditRecorder recorder;
    PluginInstance instance;
};

// Releases instances in `order`, on the calling thread or one after another on a thread of its
// own.
class ReleasingThread
{
public:
    ReleasingThread(PluginInstance::Order releaseOrder, bool onAThreadOfItsOwn)
        : order(releaseOrder)
    {
        if (onAThreadOfItsOwn)
            thread = std::thread([this] { run(); });
    }

    ~ReleasingThread()
    {
        if (!thread.joinable())
            return;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        wake.notify_one();
        thread.join();
    }

    void release(PluginInstance& instance)
    {
        if (!thread.joinable())
        {
            instance.release(order);
            ++done;
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(mutex);
            waiting.push_back(&instance);
        }
        wake.notify_one();
    }

    int released() const { return done.load(); }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;)
        {
            wake.wait(lock, [this] { return finished || !waiting.empty(); });
            if (waiting.empty())
                return;
            auto* instance = waiting.front();
            waiting.pop_front();
            lock.unlock();
            instance->release(order);
            ++done;
            lock.lock();
        }
    }

    const PluginInstance::Order order;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<PluginInstance*> waiting;
    bool finished = false;
    std::atomic<int> done { 0 };
    std::thread thread;
};

void sendNaNs(Hosted& hosted)
{
    for (const auto* target : nanTargets)
    {
        const auto id = PluginInstance::idOf(target);
        hosted.instance.editController().setParamNormalized(id, notANumber);
        hosted.instance.sendThroughProcess(id, notANumber);
    }
}

void releaseSixteen(PluginInstance::Order order, bool onAnotherThread)
{
    rememberAnEarlierWindow();
    const auto uiThread = std::this_thread::get_id();
    const XlibAtRunTime x;
    ASSERT_TRUE(x.connected());
    UiLoop loop;

    std::vector<std::unique_ptr<Hosted>> hosted;
    for (int i = 0; i < instanceCount; ++i)
    {
        hosted.push_back(std::make_unique<Hosted>());
        auto& instance = hosted.back()->instance;
        ASSERT_TRUE(instance.made());
        instance.startProcessing();
        if (i % windowEvery == 0)
        {
            ASSERT_TRUE(instance.openView(loop, x));
        }
    }

    // NaN in flight everywhere: sent, and blocks under way; the windows' timers call the slow
    // handler on this thread while it serves the loop.
    for (auto& h : hosted)
        sendNaNs(*h);
    ASSERT_TRUE(loop.runUntil([&hosted] {
        for (auto& h : hosted)
            if (h->instance.blocksDone() < 3)
                return false;
        return true;
    }));
    for (auto& h : hosted)
        sendNaNs(*h);

    // The windows close as their instances' turns come (a host closes a view before it releases
    // its instance), the last one last, so that one window stays open while the others go. On
    // another thread the instances go one after another, while this thread serves its loop, and a
    // view closes only once the release before it is done, as a host that waits for each release
    // has it (AnyThreadTests.cpp has them overlap).
    ReleasingThread releasing(order, onAnotherThread);
    for (int i = instanceCount - 1; i >= 0; --i)
    {
        const int releasedBefore = instanceCount - 1 - i;
        ASSERT_TRUE(
            loop.runUntil([&releasing, releasedBefore] { return releasing.released() == releasedBefore; }));
        auto& instance = hosted[static_cast<size_t>(i)]->instance;
        instance.closeView();
        releasing.release(instance);
        loop.runOnce();
    }
    // The UI thread serves its loop until every release is done, as a host's does: a release
    // may wait for the message thread.
    ASSERT_TRUE(loop.runUntil([&releasing] { return releasing.released() == instanceCount; }));

    // Nothing calls the host once its instance is gone.
    std::vector<size_t> callsAtRelease;
    for (auto& h : hosted)
        callsAtRelease.push_back(h->recorder.calls().size());
    loop.runUntil([] { return false; }, std::chrono::milliseconds(300));
    for (size_t i = 0; i < hosted.size(); ++i)
    {
        EXPECT_EQ(hosted[i]->recorder.calls().size(), callsAtRelease[i]) << "instance " << i;
        EXPECT_TRUE(hosted[i]->recorder.callsOffThread(uiThread).empty()) << "instance " << i;
    }
}
} // namespace

TEST(SdkHostTeardown, SixteenInstancesReleasedComponentFirst)
{
    releaseSixteen(PluginInstance::Order::componentFirst, false);
}

TEST(SdkHostTeardown, SixteenInstancesReleasedControllerFirst)
{
    releaseSixteen(PluginInstance::Order::controllerFirst, false);
}

TEST(SdkHostTeardown, SixteenInstancesReleasedComponentFirstOnAnotherThread)
{
    releaseSixteen(PluginInstance::Order::componentFirst, true);
}

TEST(SdkHostTeardown, SixteenInstancesReleasedControllerFirstOnAnotherThread)
{
    releaseSixteen(PluginInstance::Order::controllerFirst, true);
}
