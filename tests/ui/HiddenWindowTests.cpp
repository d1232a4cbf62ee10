// A window the host keeps open but does not show rests: its live views stop ticking and nothing in
// it paints. Shown again, it is current at once: the first paint already shows what changed while
// it was hidden. Each way a host hides a window in turn (support/HostWindow.h); the paints are
// the peer's own (support/PeerPaints.h).

#include "EditorFixture.h"
#include "RenderToPng.h"

#include "core/ParamIDs.h"
#include "support/HostWindow.h"
#include "support/PeerPaints.h"
#include "ui/controls/SharedTimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

namespace
{
// Runs the message loop until a framework timer has ticked `ticks` times at the live views' pace:
// long enough for any view that still ticked to have asked for a paint.
void runForTicks(int ticks)
{
    struct Counter : juce::Timer
    {
        void timerCallback() override { ++count; }
        int count = 0;
    } counter;
    counter.startTimer(33);
    MessageLoop::waitUntil([&] { return counter.count >= ticks; }, "the timer's ticks");
}

struct Hiding
{
    const char* name;
    std::function<void(HostWindow&)> hide;
    std::function<void(HostWindow&)> show;
};

const Hiding hidings[] {
    { "the host unmaps its window", [](HostWindow& w) { w.hide(); }, [](HostWindow& w) { w.show(); } },
    { "the host's window is put in one not shown",
      [](HostWindow& w) {
          w.putInNewFrame({ 100, 100 });
          w.hide();
      },
      [](HostWindow& w) { w.show(); } },
    { "the host makes its view invisible", [](HostWindow& w) { w.getView().setVisible(false); },
      [](HostWindow& w) { w.getView().setVisible(true); } },
};
} // namespace

TEST(HiddenWindow, RestsWhileTheHostHidesItAndShowsWhatChangedInTheFirstPaintAfter)
{
    EditorFixture::rememberZoom(50);
    XlibAtRunTime host;

    for (const auto& hiding : hidings)
    {
        SCOPED_TRACE(hiding.name);
        QuarvoAudioProcessor processor;
        EditorFixture::OpenWindow open(processor);
        HostWindow hostWindow(host, *open.window, { 50, 50 });
        PeerPaints paints(hostWindow.getView());
        auto& knob = open.probe().osc1DecayKnob();
        MessageLoop::settle(paints);
        ASSERT_TRUE(open.editor().isVisible());
        ASSERT_FALSE(SharedTimer::isResting());

        hiding.hide(hostWindow);
        MessageLoop::waitUntil([&] { return !open.editor().isVisible(); }, "the window to rest");
        EXPECT_TRUE(SharedTimer::isResting());
        EXPECT_TRUE(SharedTimer::runningPeriods().empty());

        // The host automates the knob; nothing is painted after the hidden content's last paint.
        MessageLoop::settle(paints);
        const int paintsAtRest = paints.paints();
        auto* decay = processor.parameters.getParameter(ParamIDs::osc1Decay);
        const float automated = decay->getValue() > 0.5f ? 0.1f : 0.9f;
        std::thread([decay, automated] { decay->setValueNotifyingHost(automated); }).join();
        runForTicks(8);
        EXPECT_EQ(paints.paints(), paintsAtRest);

        // The first paint after showing shows the automated value.
        std::optional<double> shownAtFirstPaint;
        paints.onNextPaint = [&] { shownAtFirstPaint = knob.getSlider().getValue(); };
        hiding.show(hostWindow);
        MessageLoop::waitUntil([&] { return shownAtFirstPaint.has_value(); },
                               "the first paint after showing");
        EXPECT_TRUE(open.editor().isVisible());
        EXPECT_FALSE(SharedTimer::isResting());
        ASSERT_TRUE(shownAtFirstPaint.has_value());
        EXPECT_NEAR(*shownAtFirstPaint, decay->convertFrom0to1(automated), 1e-4);
    }
}

// What the X server shows of a window shown again after a rest in which the host automated two
// knobs, read back from the server, for a person to look at: at 75 % and 100 % at the host's
// scale 1, and at 50 % at the host's scale 2.
TEST(HiddenWindow, PicturesOfWindowsShownAgainAsTheServerShowsThem)
{
    XlibAtRunTime host;
    const struct
    {
        int zoom;
        float hostScale;
        const char* name;
    } pictures[] { { 75, 1.0f, "hidden-window-shown-again-75" },
                   { 100, 1.0f, "hidden-window-shown-again-100" },
                   { 50, 2.0f, "hidden-window-shown-again-host-scale-2" } };
    for (const auto& picture : pictures)
    {
        SCOPED_TRACE(picture.name);
        EditorFixture::rememberZoom(picture.zoom);
        QuarvoAudioProcessor processor;
        EditorFixture::OpenWindow open(processor);
        HostWindow hostWindow(host, *open.window, { 0, 0 });
        auto& view = hostWindow.getView();
        if (picture.hostScale != 1.0f)
        {
            view.setContentScaleFactor(picture.hostScale);
            MessageLoop::drain();
            hostWindow.fitToView();
        }
        PeerPaints paints(view);
        MessageLoop::settle(paints);

        hostWindow.hide();
        MessageLoop::waitUntil([&] { return !open.editor().isVisible(); }, "the window to rest");
        for (const auto* id : { &ParamIDs::osc1Decay, &ParamIDs::volume })
        {
            auto* parameter = processor.parameters.getParameter(*id);
            std::thread([parameter] { parameter->setValueNotifyingHost(0.95f); }).join();
        }
        hostWindow.show();
        MessageLoop::waitUntil([&] { return open.editor().isVisible(); }, "the window shown again");
        MessageLoop::settle(paints);
        EXPECT_TRUE(RenderToPng::writeImage(hostWindow.shownOnScreen(), picture.name).existsAsFile());
    }
}
