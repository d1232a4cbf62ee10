// The framework's X11 helpers are declared only with the X headers, which this file asks for
// before anything else includes the GUI module.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/editor/x11/HostWindowLink.h"

#include "ui/editor/x11/FrameworkX11.h"

#include "ui/controls/SharedTimer.h"
#include "ui/controls/ShownInWindow.h"
#include "ui/editor/x11/X11ErrorContainment.h"
#include "ui/editor/x11/X11WindowReuse.h"

#include <algorithm>
#include <vector>

using juce::X11Symbols;
using juce::XWindowSystem;

struct HostWindowLink::Native
{
    static std::vector<HostWindowLink*>& all()
    {
        static std::vector<HostWindowLink*> windows;
        return windows;
    }

    // The framework's event fetch, which the wrapper below calls.
    static inline decltype(X11Symbols::xNextEvent) frameworkNextEvent = nullptr;

    // Each event the framework fetches is shown to the window it is for, then handed on.
    static void seeEventsFirst()
    {
        FrameworkX11::wrap(X11Symbols::getInstance()->xNextEvent, &nextEventSeenFirst, frameworkNextEvent);
    }

    static int nextEventSeenFirst(::Display* display, XEvent* event)
    {
        // The framework has handled the event before: a focus that arrived is where it put it.
        for (auto* window : all())
            window->settleFocus();
        const int result = frameworkNextEvent(display, event);
        for (auto* window : all())
            if (window->xWindow != 0 && window->xWindow == event->xany.window)
            {
                before(*window, *event);
                break;
            }
        return result;
    }

    static void before(HostWindowLink& window, const XEvent& event)
    {
        switch (event.type)
        {
            case ButtonPress:
            case ButtonRelease:
                window.pointerIn(
                    { event.xbutton.x_root - event.xbutton.x, event.xbutton.y_root - event.xbutton.y });
                break;
            case MotionNotify:
                window.pointerIn(
                    { event.xmotion.x_root - event.xmotion.x, event.xmotion.y_root - event.xmotion.y });
                break;
            case EnterNotify:
                // The framework ignores an entry while a button is held (the drag stays where it
                // started); so does this.
                if ((event.xcrossing.state & (Button1Mask | Button2Mask | Button3Mask)) == 0)
                    window.pointerIn({ event.xcrossing.x_root - event.xcrossing.x,
                                       event.xcrossing.y_root - event.xcrossing.y });
                break;
            case LeaveNotify:
                // Out to another window: the framework's tooltip windows hide only for a pointer
                // over no component of theirs, and another instance's counts as theirs.
                if (event.xcrossing.mode == NotifyNormal && event.xcrossing.detail != NotifyInferior)
                    window.pointerLeft();
                break;
            case Expose:
                // Shown again: made current (and put back on the desktop) before the framework
                // paints what was exposed.
                if (!window.shown)
                    window.update();
                break;
            case FocusIn:
                window.focusArrived();
                break;
            case ClientMessage:
                // An embedder's word that the window has the focus (XEMBED_FOCUS_IN), which the
                // framework takes as a FocusIn.
                if (event.xclient.message_type == XWindowSystem::getInstance()->getAtoms().XembedMsgType
                    && event.xclient.format == 32 && event.xclient.data.l[1] == 4)
                    window.focusArrived();
                break;
            case UnmapNotify:
                // The framework unmaps the window only for a component it hid first; anyone
                // else's unmapping hides a window whose components all still show.
                window.unmappedWhileShowing = isShownInItsWindow(window.component);
                window.setShown(false);
                break;
            case MapNotify:
                window.unmappedWhileShowing = false;
                window.update();
                break;
            case DestroyNotify:
                // The host destroyed a window it lay in: nothing is asked of it any more.
                window.destroyed = true;
                window.setShown(false);
                break;
            case ReparentNotify:
                window.xParent = event.xreparent.parent;
                break;
            default:
                break;
        }
    }

    // The window's map state as the server has it (IsUnmapped, IsUnviewable or IsViewable); -1
    // once the host has destroyed it (the request fails).
    static int mapState(unsigned long window)
    {
        XWindowAttributes attributes {};
        if (!FrameworkX11::windowAttributes(window, attributes))
            return -1;
        return attributes.map_state;
    }

    // Whether the server shows the window, or will as soon as the framework maps it: a component
    // made visible hears of it before the framework maps its window.
    static bool isViewable(const HostWindowLink& link)
    {
        const int state = mapState(link.xWindow);
        return state == IsViewable || (state == IsUnmapped && !link.unmappedWhileShowing);
    }

    // Whether the window shows nothing because of the host: a window it lies in is not shown, or
    // the host unmapped the window itself.
    static bool hiddenByTheHost(const HostWindowLink& link)
    {
        const int state = mapState(link.xWindow);
        return state == IsUnviewable || (state == IsUnmapped && link.unmappedWhileShowing);
    }

    // The window's parent, when the window is a child of some other window than the root.
    static unsigned long parentUnlessRoot(unsigned long window)
    {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        const juce::XWindowSystemUtilities::ScopedXLock xLock;
        auto* symbols = X11Symbols::getInstance();
        if (symbols->xQueryTree(FrameworkX11::display(), window, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            symbols->xFree(children);
        return parent != root ? parent : 0;
    }

    // The framework's record of where an embedded window's parent lies is one for the whole
    // process; reading this window's bounds makes it this window's parent's.
    static void refreshParentPosition(unsigned long window, unsigned long parent)
    {
        XWindowSystem::getInstance()->getWindowBounds(window, parent);
    }
};

HostWindowLink::HostWindowLink(juce::Component& window, std::function<void(bool)> restingChanged)
    : juce::ComponentMovementWatcher(&window),
      component(window),
      onRestingChanged(std::move(restingChanged))
{
    if (FrameworkX11::display() != nullptr)
    {
        X11ErrorContainment::install();
        Native::seeEventsFirst();
    }
    Native::all().push_back(this);
    componentPeerChanged();
    startTimer(250);
}

HostWindowLink::~HostWindowLink()
{
    forgetOffDesktop();
    auto& windows = Native::all();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    SharedTimer::setResting(clocksMayRest());
}

bool HostWindowLink::clocksMayRest()
{
    const auto& windows = Native::all();
    return std::any_of(windows.begin(), windows.end(), [](const HostWindowLink* w) { return w->resting; })
           && std::none_of(windows.begin(), windows.end(), [](const HostWindowLink* w) { return w->shown; });
}

void HostWindowLink::componentPeerChanged()
{
    auto* peer = component.getPeer();
    // Off the desktop the window has no peer until it goes back; a peer that comes otherwise is
    // someone else's doing.
    if (offTop != nullptr)
    {
        if (peer == nullptr)
            return;
        forgetOffDesktop();
    }
    xWindow = peer != nullptr && FrameworkX11::display() != nullptr
                  ? reinterpret_cast<unsigned long>(peer->getNativeHandle())
                  : 0;
    // Asked once, as the window is made: a host puts the plug-in's window in one of its own, while
    // a window manager re-parents only the framework's top-level windows, and only later.
    xParent = xWindow != 0 ? Native::parentUnlessRoot(xWindow) : 0;
    embedded = xParent != 0;
    destroyed = false;
    unmappedWhileShowing = false;
    update();
}

bool HostWindowLink::shownNow() const
{
    return xWindow != 0 && !destroyed && isShownInItsWindow(component) && Native::isViewable(*this);
}

void HostWindowLink::update()
{
    if (offTop != nullptr)
    {
        if (!destroyed && offTop->isVisible() && Native::mapState(xWindow) == IsViewable)
            putBackOnDesktop();
        return;
    }
    setShown(shownNow());
    if (resting && canLeaveDesktop())
        triggerAsyncUpdate();
}

// On the message after a rest began: the framework has unmapped the window of a view made
// invisible by then, and nothing that led here is still on the call stack. Or after the focus
// arrived, should no other event have come since.
void HostWindowLink::handleAsyncUpdate()
{
    settleFocus();
    if (offTop != nullptr)
        return;
    setShown(shownNow());
    if (resting && canLeaveDesktop())
        takeOffDesktop();
}

// A window without a peer (built, never put on the desktop, or taken off it by others) neither
// shows nor rests: hosts build editors they never show, and nothing about them changes here.
void HostWindowLink::setShown(bool nowShown)
{
    const bool nowResting = xWindow != 0 && !nowShown;
    if (nowShown == shown && nowResting == resting)
        return;
    if (nowResting && !resting)
    {
        // Before the owner hides the content, which gives its keyboard focus away.
        focusBeforeRest = focusedInWindow();
        hideTooltipsIn(component);
    }
    shown = nowShown;
    const bool restChanged = nowResting != resting;
    resting = nowResting;
    SharedTimer::setResting(clocksMayRest());
    if (restChanged)
    {
        givesFocusBack = !resting && focusBeforeRest != nullptr;
        onRestingChanged(resting);
    }
}

bool HostWindowLink::canLeaveDesktop() const
{
    auto* peer = component.getPeer();
    if (!mayLeaveDesktop || !embedded || destroyed || peer == nullptr
        || reinterpret_cast<unsigned long>(peer->getNativeHandle()) != xWindow)
        return false;
    return !peer->getComponent().isVisible() || Native::hiddenByTheHost(*this);
}

void HostWindowLink::takeOffDesktop()
{
    auto& top = component.getPeer()->getComponent();
    const int styleFlags = component.getPeer()->getStyleFlags();
    if (X11WindowReuse::takeOffDesktop(top) == 0)
    {
        if (top.isOnDesktop())
            return;
        // The framework destroyed the window after all, and the host saw it go: the view goes
        // back at once, into a window of its own, and stays there from now on.
        mayLeaveDesktop = false;
        top.addToDesktop(styleFlags, reinterpret_cast<void*>(xParent));
        return;
    }
    offTop = &top;
    offStyleFlags = styleFlags;
    top.addComponentListener(&offTopWatch);
}

void HostWindowLink::putBackOnDesktop()
{
    auto* top = offTop.getComponent();
    top->removeComponentListener(&offTopWatch);
    offTop = nullptr;
    const auto kept = xWindow;
    // Current before the first paint, which the framework makes as it puts the window back.
    if (top->isVisible())
        setShown(true);
    // The new peer reaches componentPeerChanged on the way.
    if (!X11WindowReuse::putBackOnDesktop(*top, offStyleFlags, xParent, kept))
        X11WindowReuse::destroy(kept);
}

void HostWindowLink::forgetOffDesktop()
{
    if (offTop == nullptr)
        return;
    offTop->removeComponentListener(&offTopWatch);
    offTop = nullptr;
    if (!destroyed)
        X11WindowReuse::destroy(xWindow);
    xWindow = 0;
}

void HostWindowLink::offDesktopViewDeleted()
{
    forgetOffDesktop();
    componentPeerChanged();
}

void HostWindowLink::offDesktopVisibilityChanged()
{
    if (offTop != nullptr && !destroyed)
        putBackOnDesktop();
}

juce::Component* HostWindowLink::focusedInWindow() const
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return nullptr;
    auto& top = peer->getComponent();
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr || !top.isParentOf(focused))
        focused = peer->getLastFocusedSubcomponent();
    return focused != &top ? focused : nullptr;
}

void HostWindowLink::focusArrived()
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return;
    // A click that brings the window the focus gives it to the clicked control first; the framework
    // would then give it to the control that had it when the window lost it (a box whose list took
    // the focus, say).
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && peer->getComponent().isParentOf(focused))
    {
        focusAtArrival = focused;
        triggerAsyncUpdate();
    }
    if (!givesFocusBack || !peer->isFocused())
        return;
    givesFocusBack = false;
    // A window the framework kept through the rest remembers its focus itself, and a new one does
    // from its first loss of the focus on.
    auto& top = peer->getComponent();
    auto* target = focusBeforeRest.get();
    if (peer->getLastFocusedSubcomponent() == &top && target != nullptr && top.isParentOf(target)
        && target->isShowing() && target->getWantsKeyboardFocus())
        target->grabKeyboardFocus();
}

void HostWindowLink::settleFocus()
{
    auto* target = focusAtArrival.get();
    if (target == nullptr)
        return;
    focusAtArrival = nullptr;
    if (target->isShowing() && target->getWantsKeyboardFocus() && !target->hasKeyboardFocus(false))
        target->grabKeyboardFocus();
}

void HostWindowLink::pointerLeft()
{
    hideTooltipsIn(component);
}

void HostWindowLink::hideTooltipsIn(juce::Component& c)
{
    for (auto* child : c.getChildren())
    {
        if (auto* tips = dynamic_cast<juce::TooltipWindow*>(child))
            tips->hideTip();
        else
            hideTooltipsIn(*child);
    }
}

void HostWindowLink::pointerIn(juce::Point<int> origin)
{
    auto* peer = component.getPeer();
    if (peer == nullptr || !embedded || destroyed)
        return;

    const auto scale = static_cast<float>(peer->getPlatformScaleFactor());
    const auto believed = (peer->localToGlobal(juce::Point<float>()) * scale).roundToInt();
    if (std::abs(believed.x - origin.x) > 1 || std::abs(believed.y - origin.y) > 1)
        Native::refreshParentPosition(xWindow, xParent);

    // In front of every window the framework could take for one above it, the always-on-top ones
    // (menus, tips) aside, which the framework keeps in front.
    auto& desktop = juce::Desktop::getInstance();
    auto& top = peer->getComponent();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* other = desktop.getComponent(i);
        if (other == &top)
            return;
        if (other->isVisible() && !other->isAlwaysOnTop())
            break;
    }
    peer->handleBroughtToFront();
}
