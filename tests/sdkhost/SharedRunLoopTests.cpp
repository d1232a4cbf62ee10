// Several instances' windows on one run loop, as a host with one UI thread has them. The plug-in's
// copy of the framework serves every open window through that loop: closing one window must leave
// the others served, and a release on another thread must still get the message thread it waits
// for.

#include "PluginInstance.h"
#include "UiLoop.h"
#include "ViewPicture.h"

#include "support/XlibAtRunTime.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>

namespace
{
struct Hosted
{
    EditRecorder recorder;
    PluginInstance instance { recorder };
};
} // namespace

TEST(SdkHostSharedRunLoop, ClosingOneWindowLeavesTheOthersFollowingTheHost)
{
    const XlibAtRunTime x;
    ASSERT_TRUE(x.connected());
    UiLoop loop;
    std::array<std::unique_ptr<Hosted>, 3> hosted;
    for (auto& h : hosted)
    {
        h = std::make_unique<Hosted>();
        ASSERT_TRUE(h->instance.made());
        ASSERT_TRUE(h->instance.openView(loop, x));
        // As a host does, the window it made takes the view's size.
        const auto size = h->instance.viewSize();
        x.resize(h->instance.hostWindow(), static_cast<unsigned>(size.getWidth()),
                 static_cast<unsigned>(size.getHeight()));
    }
    auto& first = hosted[0]->instance;
    auto& watched = *hosted[1];
    x.raise(watched.instance.hostWindow());
    ASSERT_TRUE(loop.runUntil([&] { return showsSomething(pictureOf(x, watched.instance)); }));

    // The host closes one window and moves a knob of another instance: its window shows the move.
    first.closeView();
    const auto before = pictureOf(x, watched.instance);
    const auto cutoff = PluginInstance::idOf("filterACutoff");
    auto& controller = watched.instance.editController();
    controller.setParamNormalized(cutoff, controller.getParamNormalized(cutoff) < 0.5 ? 1.0 : 0.0);
    EXPECT_TRUE(loop.runUntil([&] { return pictureOf(x, watched.instance).pixels != before.pixels; }))
        << "the window of another instance froze when one window closed";

    // The closed window's instance goes on another thread while two windows stay open.
    std::atomic<bool> released { false };
    std::thread releasing([&first, &released] {
        first.release(PluginInstance::Order::componentFirst);
        released = true;
    });
    EXPECT_TRUE(loop.runUntil([&released] { return released.load(); }));
    if (!released)
    {
        // The release waits for a message thread nobody serves: close the other windows, so the
        // framework serves it again, rather than hang the run.
        for (auto& h : hosted)
            h->instance.closeView();
        loop.runUntil([&released] { return released.load(); });
    }
    releasing.join();
    for (auto& h : hosted)
        h->instance.closeView();
}
