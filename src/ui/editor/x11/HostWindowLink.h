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
// handles a pointer event for this window, the framework's record is brought up to date (two round
// trips, only when the window moved or another window asked last) and this window is put in front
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
//
// Resting off the desktop: the framework's window keeps timers of its own running for as long as
// it has a peer, shown or not (its frame clock, 60 or 100 times a second). So a resting window
// that lies in a host's window and shows nothing at all (the host does not show it or a window it
// lies in, or unmapped it, or the view is made invisible) is taken off the desktop on the next
// message: its peer goes, and with it every timer of the framework's window, while its X window
// stays in the host's window as it was (X11WindowReuse: a host may watch that window and end the
// embedding when it goes). When the server shows the window again (it maps or exposes it; the
// quarter-second look catches anything else), or the view is made visible again, it goes back on
// the desktop into the same X window, made current before the first paint, which the framework
// makes as it puts it back. The component that had the keyboard when the window began to rest
// gets it back when the window next gains the focus, as the framework's window does for one it
// kept. Other resting windows keep their peer: one whose view or editor alone is hidden (the
// host's view still shows around it), one of its own on the desktop (no host window to keep it
// in; a window manager owns it) and one whose host window is gone (nothing to come back into; the
// host removes the view next).
//
// Focus: when the window gets the system's focus back, the framework gives the keyboard to the
// control that had it when the window lost it. A click that brings the focus back has given it to
// the clicked control already; that control keeps it, set again once the framework has handled
// the focus's arrival and before it handles the next event (a key typed at once included).
class HostWindowLink : private juce::ComponentMovementWatcher, private juce::Timer, private juce::AsyncUpdater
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
    void handleAsyncUpdate() override;

    // Asks the X server whether the window is viewable and tells the owner when that changed; off
    // the desktop, puts the window back once it shows again.
    void update();
    bool shownNow() const;
    void setShown(bool nowShown);

    // Whether the resting window shows nothing at all and can leave the desktop.
    bool canLeaveDesktop() const;
    void takeOffDesktop();
    void putBackOnDesktop();
    // The view went back on the desktop by other hands, or is gone: the X window kept for it is
    // destroyed.
    void forgetOffDesktop();
    void offDesktopViewDeleted();
    // The view taken off the desktop was made visible or invisible: the framework maps or unmaps
    // its window as the view now says, so it goes back (and rests again if it shows nothing).
    void offDesktopVisibilityChanged();

    // The component that has (or last had) the keyboard in the window, for after a rest.
    juce::Component* focusedInWindow() const;
    // The window gained the keyboard focus from the X server, before the framework hands it to
    // the control that had it when the window lost it.
    void focusArrived();
    // Once the framework has handed it: the control that had the keys as the focus arrived (the
    // click that brought the focus chose it) gets them back.
    void settleFocus();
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

    // While resting off the desktop: the host's view, taken off (its X window, xWindow, stays),
    // and the style it goes back with.
    juce::Component::SafePointer<juce::Component> offTop;
    int offStyleFlags = 0;
    // Cleared when the framework destroyed a window after all: the host has seen it go, once.
    bool mayLeaveDesktop = true;

    struct OffTopWatch : juce::ComponentListener
    {
        explicit OffTopWatch(HostWindowLink& l)
            : link(l)
        {
        }
        void componentVisibilityChanged(juce::Component&) override { link.offDesktopVisibilityChanged(); }
        void componentBeingDeleted(juce::Component&) override { link.offDesktopViewDeleted(); }
        HostWindowLink& link;
    } offTopWatch { *this };

    juce::WeakReference<juce::Component> focusBeforeRest;
    bool givesFocusBack = false;
    juce::WeakReference<juce::Component> focusAtArrival;

    friend struct Native;
};
