// What a host does to the windows it shows the plug-in in, behind the plug-in's back, with an X
// error handler that dies of any error (support/HostXErrors.h), as GTK's does: closing and opening
// again, destroying its window before or after removing the view, a window manager starting under
// open windows, re-parenting, hiding (the plug-in's window then rests off the desktop). The plug-in's own
// requests do fail in some of these (the framework asks about, draws into and destroys a window that is
// already gone); none of its errors may reach the host.

#include "HostedTrack.h"

#include "core/ParamIDs.h"
#include "support/HostXErrors.h"
#include "ui/editor/x11/X11ErrorContainment.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Another top-level window moving: the framework hears of every one on the screen.
void moveSomeOtherWindow(const XlibAtRunTime& host)
{
    const auto other = host.newWindow(10, 10, 50, 50);
    host.map(other);
    host.move(other, 60, 60);
    host.destroy(other);
}

// The host destroys its window with the view in it, shown or (`hiddenFirst`) hidden until it
// rests off the desktop, and removes the view later.
void destroyWindowThenRemoveView(const XlibAtRunTime& host, bool hiddenFirst)
{
    HostedTrack track(host, { 100, 100 });
    MessageLoop::settle();
    if (hiddenFirst)
    {
        track.hostWindow.hide();
        MessageLoop::waitUntil([&] { return track.hostWindow.getView().getPeer() == nullptr; },
                               "the window to leave the desktop");
    }
    track.hostWindow.destroyWindow();
    track.automate(ParamIDs::osc1Decay, 0.9f);
    moveSomeOtherWindow(host);
    MessageLoop::settle();
    track.hostWindow.removeView();
    MessageLoop::settle();
}

struct Sequence
{
    const char* name;
    std::function<void(const XlibAtRunTime&)> run;
};

const Sequence sequences[] {
    { "closed and opened again, three times",
      [](const XlibAtRunTime& host) {
          for (int i = 0; i < 3; ++i)
          {
              HostedTrack track(host, { 100, 100 });
              MessageLoop::settle();
          }
      } },
    { "the host destroys its window before it removes the view",
      [](const XlibAtRunTime& host) { destroyWindowThenRemoveView(host, false); } },
    { "the host destroys its window right after it removes the view",
      [](const XlibAtRunTime& host) {
          HostedTrack track(host, { 100, 100 });
          MessageLoop::settle();
          track.hostWindow.removeView();
          track.hostWindow.destroyWindow();
          moveSomeOtherWindow(host);
          MessageLoop::settle();
      } },
    { "a window manager starts under two open windows, then starts again",
      [](const XlibAtRunTime& host) {
          HostedTrack first(host, { 0, 0 });
          HostedTrack second(host, { 0, 0 });
          MessageLoop::settle();
          first.hostWindow.putInNewFrame({ 20, 20 });
          second.hostWindow.putInNewFrame({ 700, 20 });
          moveSomeOtherWindow(host);
          MessageLoop::settle();
          first.hostWindow.putInNewFrame({ 40, 40 });
          second.hostWindow.putInNewFrame({ 720, 40 });
          first.automate(ParamIDs::osc1Decay, 0.2f);
          MessageLoop::settle();
          first.hostWindow.leaveFrame();
          MessageLoop::settle();
      } },
    { "the host closes a window while a window manager re-parents it",
      [](const XlibAtRunTime& host) {
          HostedTrack track(host, { 0, 0 });
          MessageLoop::settle();
          track.hostWindow.putInNewFrame({ 30, 30 });
          track.hostWindow.destroyWindow();
          moveSomeOtherWindow(host);
          MessageLoop::settle();
      } },
    { "the host destroys its window while the view rests off the desktop, then removes the view",
      [](const XlibAtRunTime& host) { destroyWindowThenRemoveView(host, true); } },
    { "the host hides and shows its window, and closes it hidden",
      [](const XlibAtRunTime& host) {
          HostedTrack track(host, { 100, 100 });
          MessageLoop::settle();
          for (int i = 0; i < 3; ++i)
          {
              track.hostWindow.hide();
              track.automate(ParamIDs::osc1Decay, static_cast<float>(i) * 0.3f);
              MessageLoop::settle();
              track.hostWindow.show();
              MessageLoop::settle();
          }
          track.hostWindow.hide();
          MessageLoop::settle();
      } },
};
} // namespace

TEST(HostWindowLifetime, NoXErrorOfThePlugInReachesAHostThatDiesOfThemWhateverTheHostDoesToItsWindows)
{
    EditorFixture::rememberZoom(50);
    XlibAtRunTime host;
    // Before the plug-in's window opens, as a host installs its handler before it loads plug-ins.
    const HostXErrors hostErrors(host);
    const int containedBefore = X11ErrorContainment::containedErrors();

    for (const auto& sequence : sequences)
    {
        SCOPED_TRACE(sequence.name);
        sequence.run(host);
        EXPECT_EQ(HostXErrors::count(), 0) << HostXErrors::reached();
    }

    // The sequences made the plug-in's requests fail, and the errors stopped with the plug-in.
    EXPECT_GT(X11ErrorContainment::containedErrors(), containedBefore);
}
