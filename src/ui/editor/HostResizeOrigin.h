#pragma once

#include "ui/editor/FirstShowing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <vector>

// Whether a size the host gives the plug-in window is the user's, so that the zoom it shows is to
// be remembered. Hosts also size the window on their own: while it opens (a default size, or a
// size kept from an earlier session, taken as device pixels under a desktop scale that has since
// changed), in answer to a size the window asked for, which may arrive later, after the window
// asked for another one (a host that resizes its own window first, then tells the plug-in), and
// whenever they lay out their windows again (a tiling window manager, a layout restored). None of
// these is the user's.
//
// A size from the host is the user's only while the user resizes the window: it has been shown,
// it is not one the window asked for since the user last chose a size, and either
// - a mouse button is held outside the window, pressed after the window was shown: the user drags
//   the window's edge (the host's frame or the window manager's), or
// - it comes at once after such a drag (within half a second of the last size given while the
//   button was held): the size that follows the drag's last motion.
// A press in the window, earlier or not, makes no size the user's. The buttons are read from the
// window system (X's pointer state), which the host's frame and the window manager do not hide;
// while a press that was held as the window was shown lasts (the click that opened it), it is
// looked at every 50 ms until it ends. Message thread only.
class HostResizeOrigin : private juce::Timer
{
public:
    // Milliseconds on a steady clock; the framework's, unless a test gives its own.
    using Clock = std::function<double()>;

    explicit HostResizeOrigin(juce::Component& window, Clock clock = {});

    HostResizeOrigin(const HostResizeOrigin&) = delete;
    HostResizeOrigin& operator=(const HostResizeOrigin&) = delete;

    // The window gave itself a size, or a new scale, and so asked the host for this size in device
    // pixels (the window's size times its scale). The host may answer with it at any time later.
    void asked(juce::Point<float> deviceSize);

    // The user chose a size through the window (the zoom box): what was asked before is forgotten.
    void userChose();

    // Whether the size the host just gave the window, in device pixels, is the user's. When it is,
    // what was asked before is forgotten.
    bool isTheUsers(juce::Point<float> deviceSize, float scale);

    // Whether a button held as the window was shown (the click that opened it) is still held, as
    // far as the last look tells.
    bool awaitsTheOpeningClicksEnd() const { return isTimerRunning(); }

    // How long after a drag's last size a size from the host still counts as the drag's.
    static constexpr double afterDragMs = 500.0;

private:
    void shown();
    // A mouse button held that the window did not see pressed (the framework's own presses in
    // the window show as a drag of its main mouse source).
    static bool buttonHeldOutside();
    bool isAnAnswer(juce::Point<float> deviceSize, float scale) const;
    void timerCallback() override;

    Clock now;
    std::vector<juce::Point<float>> askedSizes;
    bool buttonsUpSinceShown = false;
    // When the host last gave a size during a drag of the window's edge.
    std::optional<double> lastDragSize;
    FirstShowing firstShowing;
};
