#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The plug-in window's own X window as a host holds it, seen from the X server's side. One per
// plug-in window; message thread only.
//
// Input: every instance of the plug-in in a process shares one copy of the framework, which keeps
// a single record of where an embedded window's parent lies on screen (the one whose window last
// asked) and takes its list of windows for their stacking order. With several instances' windows
// open, the framework then looks for the component under the pointer in the wrong window: a wheel
// over one instance's knob turns another's, or nothing. The X server knows better: it delivered
// the event to this window, and the event says where the window is. So before the framework
// handles a pointer event for this window, the framework's record is brought up to date (one round
// trip, only when the window moved or another window asked last) and this window is put in front
// of its list. When the pointer leaves for another window, this window's tooltip goes (the
// framework's tooltip window keeps its tip while the pointer is over any component of the
// framework's, another instance's included). The events are seen first through the framework's
// own table of Xlib functions, which a plug-in may fill in: its event fetch is wrapped once per
// process. Each link, as it is made, also puts the plug-in's X error handler in front
// (X11ErrorContainment).
//
// Showing: a host may keep a window open and hide it (unmap it or a window it lies in, minimise
// it), and the framework does not notice. Here the window counts as shown while it has a peer,
// every component up to the desktop is visible and the X server says it is viewable. The server's
// answer is asked for every quarter of a second, and again at once when the window is exposed,
// which the server does when it shows a window again, before the framework paints it. A window
// the host has put on its desktop but does not show rests: `restingChanged` hears of each change,
// of the end of a rest in time to make the window current for that first paint. While windows
// rest and none is shown, the live views' shared clocks rest too (SharedTimer::setResting).
class HostWindowLink : private juce::ComponentMovementWatcher, private juce::Timer
{
public:
    // `window` is the plug-in's window, a child of what the host puts on the desktop.
    HostWindowLink(juce::Component& window, std::function<void(bool resting)> restingChanged);
    ~HostWindowLink() override;

    HostWindowLink(const HostWindowLink&) = delete;
    HostWindowLink& operator=(const HostWindowLink&) = delete;

    bool isShown() const { return shown; }
    bool isResting() const { return resting; }

    // The X side, in the .cpp (X types stay out of this header).
    struct Native;

private:
    void componentMovedOrResized(bool, bool) override {}
    void componentPeerChanged() override;
    void componentVisibilityChanged() override { update(); }
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    void timerCallback() override { update(); }

    // Asks the X server whether the window is viewable and tells the owner when that changed.
    void update();
    void setShown(bool nowShown);
    // Whether the live views' clocks may rest: some window rests and none is shown.
    static bool clocksMayRest();

    // Before the framework handles a pointer event in this window, at `origin` (the window's
    // top left on the screen, in the server's pixels).
    void pointerIn(juce::Point<int> origin);
    // The pointer went out of this window into another.
    void pointerLeft();
    static void hideTooltipsIn(juce::Component& c);

    juce::Component& component;
    std::function<void(bool)> onRestingChanged;
    unsigned long xWindow = 0;
    unsigned long xParent = 0;
    bool embedded = false;
    // Someone else unmapped the window itself while its components showed.
    bool unmappedWhileShowing = false;
    // The window is gone with a window of the host's it lay in.
    bool destroyed = false;
    bool shown = false;
    bool resting = false;

    friend struct Native;
};
