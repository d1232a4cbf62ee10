// A window the host keeps open but does not show rests: its live views stop ticking, nothing in it
// paints, and it leaves the desktop (its peer, and every timer of the framework's window, goes)
// while its X window stays in the host's. Shown again, it goes back into that same X window and is
// current at once: the first paint already shows what changed while it was hidden, and the
// component that had the keyboard gets it back. Each way a host hides a window in turn
// (support/HostWindow.h), with a host that dies of any X error (support/HostXErrors.h); the paints
// are the peer's own (support/PeerPaints.h).

#include "HostedTrack.h"
#include "RenderToPng.h"

#include "core/ParamIDs.h"
#include "support/HostXErrors.h"
#include "support/PeerPaints.h"
#include "ui/controls/SharedTimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
    { "the host unmaps the window the plug-in made in its own", [](HostWindow& w) { w.hideWhatLiesInIt(); },
      [](HostWindow& w) { w.showWhatLiesInIt(); } },
    { "the host makes its view invisible", [](HostWindow& w) { w.getView().setVisible(false); },
      [](HostWindow& w) { w.getView().setVisible(true); } },
};

unsigned long windowOf(const juce::Component& view)
{
    auto* peer = view.getPeer();
    return peer != nullptr ? reinterpret_cast<unsigned long>(peer->getNativeHandle()) : 0;
}
} // namespace

TEST(HiddenWindow, RestsOffTheDesktopWhileTheHostHidesItAndShowsWhatChangedInTheFirstPaintAfter)
{
    EditorFixture::rememberZoom(50);
    XlibAtRunTime host;
    const HostXErrors hostErrors(host);

    for (const auto& hiding : hidings)
    {
        SCOPED_TRACE(hiding.name);
        HostedTrack track(host, { 50, 50 });
        auto& hostWindow = track.hostWindow;
        auto& view = hostWindow.getView();
        PeerPaints paints(view);
        auto& knob = track.open.probe().osc1DecayKnob();
        MessageLoop::settle(paints);
        ASSERT_TRUE(track.open.editor().isVisible());
        ASSERT_FALSE(SharedTimer::isResting());
        const auto inTheHostsWindow = hostWindow.windowsInIt();
        ASSERT_EQ(inTheHostsWindow, std::vector<unsigned long> { windowOf(view) });
        const auto bounds = view.getPeer()->getBounds();

        hiding.hide(hostWindow);
        MessageLoop::waitUntil([&] { return view.getPeer() == nullptr; }, "the window to leave the desktop");
        EXPECT_FALSE(track.open.editor().isVisible());
        EXPECT_TRUE(SharedTimer::isResting());
        EXPECT_TRUE(SharedTimer::runningPeriods().empty());
        // A host that watches what lies in its window (an XEmbed socket) sees nothing go.
        EXPECT_EQ(hostWindow.windowsInIt(), inTheHostsWindow);

        // The host automates the knob; nothing is painted after the hidden content's last paint.
        MessageLoop::settle(paints);
        const int paintsAtRest = paints.paints();
        auto* decay = track.processor.parameters.getParameter(ParamIDs::osc1Decay);
        const float automated = decay->getValue() > 0.5f ? 0.1f : 0.9f;
        track.automate(ParamIDs::osc1Decay, automated);
        runForTicks(8);
        EXPECT_EQ(paints.paints(), paintsAtRest);
        EXPECT_EQ(view.getPeer(), nullptr);

        // The first paint after showing shows the automated value, in the same X window, where
        // the window was.
        std::optional<double> shownAtFirstPaint;
        paints.onNextPaint = [&] { shownAtFirstPaint = knob.getSlider().getValue(); };
        hiding.show(hostWindow);
        MessageLoop::waitUntil([&] { return shownAtFirstPaint.has_value(); },
                               "the first paint after showing");
        EXPECT_TRUE(track.open.editor().isVisible());
        EXPECT_FALSE(SharedTimer::isResting());
        ASSERT_TRUE(shownAtFirstPaint.has_value());
        EXPECT_NEAR(*shownAtFirstPaint, decay->convertFrom0to1(automated), 1e-4);
        EXPECT_EQ(windowOf(view), inTheHostsWindow.front());
        EXPECT_EQ(hostWindow.windowsInIt(), inTheHostsWindow);
        ASSERT_NE(view.getPeer(), nullptr);
        EXPECT_EQ(view.getPeer()->getBounds(), bounds);
    }
    EXPECT_EQ(HostXErrors::count(), 0) << HostXErrors::reached();
}

// Several instances' windows rest and come back on their own: each goes back into its own X
// window when its host shows it, and the others stay off the desktop.
TEST(HiddenWindow, SeveralWindowsRestAndComeBackEachIntoItsOwnWindow)
{
    EditorFixture::rememberZoom(50);
    XlibAtRunTime host;
    const HostXErrors hostErrors(host);
    std::vector<std::unique_ptr<HostedTrack>> tracks;
    std::vector<unsigned long> windows;
    for (int i = 0; i < 3; ++i)
    {
        tracks.push_back(std::make_unique<HostedTrack>(host, juce::Point<int>(40 * i, 30 * i)));
        windows.push_back(windowOf(tracks.back()->hostWindow.getView()));
    }
    MessageLoop::settle();
    const auto offDesktop = [&] {
        std::vector<bool> off;
        for (const auto& t : tracks)
            off.push_back(t->hostWindow.getView().getPeer() == nullptr);
        return off;
    };

    for (const auto& t : tracks)
        t->hostWindow.hide();
    MessageLoop::waitUntil(
        [&] {
            return offDesktop() == std::vector<bool> { true, true, true };
        },
        "every window to leave the desktop");

    tracks[1]->hostWindow.show();
    MessageLoop::waitUntil([&] { return !offDesktop()[1]; }, "the second window back");
    MessageLoop::settle();
    EXPECT_EQ(offDesktop(), (std::vector<bool> { true, false, true }));
    EXPECT_FALSE(SharedTimer::isResting()) << "a window shows";

    tracks[0]->hostWindow.show();
    tracks[2]->hostWindow.show();
    MessageLoop::waitUntil(
        [&] {
            return offDesktop() == std::vector<bool> { false, false, false };
        },
        "every window back");
    for (size_t i = 0; i < tracks.size(); ++i)
    {
        EXPECT_EQ(windowOf(tracks[i]->hostWindow.getView()), windows[i]) << "track " << i + 1;
        EXPECT_EQ(tracks[i]->hostWindow.windowsInIt(), std::vector<unsigned long> { windows[i] });
    }
    EXPECT_EQ(HostXErrors::count(), 0) << HostXErrors::reached();
}

// The name field of the window's question had the keyboard when the host hid the window; once the
// window is back and the host passes it the focus again, the keys go to the field.
TEST(HiddenWindow, TheFieldThatHadTheKeyboardHasItAgainWhenTheWindowHasTheFocusBack)
{
    EditorFixture::rememberZoom(50);
    XlibAtRunTime host;
    HostedTrack track(host, { 50, 50 });
    auto& hostWindow = track.hostWindow;
    MessageLoop::settle();
    track.open.editor().saveAsClicked();
    auto* question = track.open.probe().prompt();
    ASSERT_NE(question, nullptr);
    auto* field = question->getNameField();
    ASSERT_NE(field, nullptr);
    MessageLoop::waitUntil(
        [&] {
            question->takeKeyboardFocus();
            return field->hasKeyboardFocus(false);
        },
        "the name field to take the keys");

    hostWindow.hide();
    MessageLoop::waitUntil([&] { return hostWindow.getView().getPeer() == nullptr; },
                           "the window to leave the desktop");
    EXPECT_FALSE(field->hasKeyboardFocus(false));

    hostWindow.show();
    MessageLoop::waitUntil([&] { return hostWindow.getView().getPeer() != nullptr; }, "the window back");
    MessageLoop::settle();
    hostWindow.focusWhatLiesInIt();
    MessageLoop::waitUntil([&] { return field->hasKeyboardFocus(false); }, "the keys back in the name field");
    EXPECT_EQ(track.open.probe().prompt(), question);
}

// What the X server shows of a window shown again after a rest in which the host automated two
// knobs, read back from the server, for a person to look at: at 75 % and 100 % at the host's
// scale 1, and at 50 % at the host's scale 2, which the host passes while the window rests (the
// window comes back at its new size).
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
        HostedTrack track(host, { 0, 0 });
        auto& hostWindow = track.hostWindow;
        auto& view = hostWindow.getView();
        MessageLoop::settle();

        hostWindow.hide();
        MessageLoop::waitUntil([&] { return view.getPeer() == nullptr; }, "the window to leave the desktop");
        for (const auto* id : { &ParamIDs::osc1Decay, &ParamIDs::volume })
            track.automate(*id, 0.95f);
        if (picture.hostScale != 1.0f)
        {
            view.setContentScaleFactor(picture.hostScale);
            MessageLoop::drain();
            hostWindow.fitToView();
        }
        hostWindow.show();
        MessageLoop::waitUntil([&] { return view.getPeer() != nullptr; }, "the window shown again");
        PeerPaints paints(view);
        MessageLoop::settle(paints);
        EXPECT_EQ(view.getPeer()->getBounds(), view.getBounds());
        EXPECT_TRUE(RenderToPng::writeImage(hostWindow.shownOnScreen(), picture.name).existsAsFile());
    }
}
