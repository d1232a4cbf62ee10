// The framework's X11 helpers are declared only with the X headers, which this file asks for
// before anything else includes the GUI module.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/editor/x11/X11ErrorContainment.h"

#include "ui/editor/x11/FrameworkX11.h"

#include <atomic>

namespace
{
using juce::X11Symbols;

// Xlib calls the handler on the thread whose call read the error; the framework's connection is
// only used on the message thread, but another connection's error may come on any thread.
std::atomic<::Display*> frameworkDisplay { nullptr };
// The handler this one went in front of last, and the one it went in front of first (the host's,
// as a rule), kept for the module's life.
std::atomic<XErrorHandler> previousHandler { nullptr };
std::atomic<XErrorHandler> firstPreviousHandler { nullptr };
std::atomic<int> contained { 0 };
// How deep this handler is in passing one error on. Handlers that pass errors back to one they
// replaced can make a round: another copy of the plug-in whose handler went in front of this one,
// and this one in front of it again when its next window opened. Met again in such a round, this
// handler passes the error to the first one it replaced, which lies outside the round; met a third
// time, it ends the round.
thread_local int passingOnDepth = 0;

int handleError(::Display* display, XErrorEvent* error)
{
    if (display == frameworkDisplay.load())
    {
        contained.fetch_add(1);
        return 0;
    }
    const auto next = passingOnDepth == 0   ? previousHandler.load()
                      : passingOnDepth == 1 ? firstPreviousHandler.load()
                                            : nullptr;
    if (next == nullptr)
        return 0;
    ++passingOnDepth;
    const int result = next(display, error);
    --passingOnDepth;
    return result;
}

// Gives the process its previous handler back when the framework shuts down (before it closes its
// connection), so that nothing calls into a plug-in the host has unloaded; a handler installed
// after this one stays.
class RestoreAtShutdown : public juce::DeletedAtShutdown
{
public:
    ~RestoreAtShutdown() override
    {
        auto* symbols = X11Symbols::getInstance();
        const auto current = symbols->xSetErrorHandler(previousHandler.load());
        if (current != &handleError)
            symbols->xSetErrorHandler(current);
        frameworkDisplay = nullptr;
        clearSingletonInstance();
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(RestoreAtShutdown)
};

JUCE_IMPLEMENT_SINGLETON(RestoreAtShutdown)
} // namespace

namespace X11ErrorContainment
{
void install()
{
    auto* display = FrameworkX11::display();
    if (display == nullptr)
        return;
    frameworkDisplay = display;

    auto* symbols = X11Symbols::getInstance();
    const auto current = symbols->xSetErrorHandler(&handleError);
    if (current != &handleError)
    {
        previousHandler = current;
        XErrorHandler none = nullptr;
        firstPreviousHandler.compare_exchange_strong(none, current);
    }
    RestoreAtShutdown::getInstance();
}

int containedErrors()
{
    return contained.load();
}
} // namespace X11ErrorContainment
