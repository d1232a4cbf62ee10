// The framework's X11 helpers are declared only with the X headers, which this file asks for
// before anything else includes the GUI module.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/editor/x11/X11WindowReuse.h"

#include "ui/editor/x11/FrameworkX11.h"

#include <utility>

namespace
{
using juce::X11Symbols;

// What the wrappers answer differently, each set only during one call below.
struct Reuse
{
    // Not destroyed; `kept` says the framework asked to.
    ::Window keep = 0;
    bool kept = false;
    // Answered for the next window made in `parent` with this visual and depth.
    ::Window handBack = 0;
    ::Window parent = 0;
    Visual* visual = nullptr;
    int depth = 0;
    bool handedBack = false;

    bool idle() const { return keep == 0 && handBack == 0; }
};

Reuse& reuse()
{
    static Reuse r;
    return r;
}

decltype(X11Symbols::xDestroyWindow) frameworkDestroy = nullptr;
decltype(X11Symbols::xCreateWindow) frameworkCreate = nullptr;

void destroyUnlessKept(::Display* display, ::Window window)
{
    auto& r = reuse();
    if (window != 0 && window == r.keep)
    {
        r.kept = true;
        return;
    }
    frameworkDestroy(display, window);
}

::Window createOrHandBack(::Display* display, ::Window parent, int x, int y, unsigned int width,
                          unsigned int height, unsigned int border, int depth, unsigned int windowClass,
                          Visual* visual, unsigned long valueMask, XSetWindowAttributes* attributes)
{
    auto& r = reuse();
    if (r.handBack != 0 && parent == r.parent)
    {
        const auto window = std::exchange(r.handBack, 0);
        // The window keeps the visual it was made with; a style that wants another gets a new one.
        if (visual == r.visual && depth == r.depth)
        {
            // The framework made a colormap for the new window; the window handed back keeps the
            // one it has, so this one would stay on the server unused.
            if ((valueMask & CWColormap) != 0 && attributes != nullptr)
                X11Symbols::getInstance()->xFreeColormap(display, attributes->colormap);
            r.handedBack = true;
            return window;
        }
    }
    return frameworkCreate(display, parent, x, y, width, height, border, depth, windowClass, visual,
                           valueMask, attributes);
}

// Wraps the framework's two functions, once per table (the framework makes a new one when it
// starts again). False without X.
bool wrapped()
{
    if (FrameworkX11::display() == nullptr)
        return false;
    auto* symbols = X11Symbols::getInstance();
    FrameworkX11::wrap(symbols->xDestroyWindow, &destroyUnlessKept, frameworkDestroy);
    FrameworkX11::wrap(symbols->xCreateWindow, &createOrHandBack, frameworkCreate);
    return true;
}
} // namespace

namespace X11WindowReuse
{
unsigned long takeOffDesktop(juce::Component& top)
{
    auto* peer = top.getPeer();
    auto& r = reuse();
    if (peer == nullptr || !top.isOnDesktop() || !r.idle() || !wrapped())
        return 0;
    const auto window = reinterpret_cast<::Window>(peer->getNativeHandle());
    r.keep = window;
    r.kept = false;
    top.removeFromDesktop();
    r.keep = 0;
    return r.kept ? window : 0;
}

bool putBackOnDesktop(juce::Component& top, int styleFlags, unsigned long parent, unsigned long window)
{
    auto& r = reuse();
    XWindowAttributes attributes {};
    const bool windowThere = [&] {
        return window != 0 && r.idle() && wrapped() && FrameworkX11::windowAttributes(window, attributes);
    }();
    if (windowThere)
    {
        r.handBack = window;
        r.parent = parent;
        r.visual = attributes.visual;
        r.depth = attributes.depth;
        r.handedBack = false;
    }
    top.addToDesktop(styleFlags, reinterpret_cast<void*>(parent));
    const bool handedBack = windowThere && r.handedBack;
    r = Reuse {};
    return handedBack;
}

void destroy(unsigned long window)
{
    auto* display = FrameworkX11::display();
    if (window == 0 || display == nullptr)
        return;
    const juce::XWindowSystemUtilities::ScopedXLock xLock;
    auto* symbols = X11Symbols::getInstance();
    symbols->xDestroyWindow(display, window);
    symbols->xFlush(display);
}
} // namespace X11WindowReuse
