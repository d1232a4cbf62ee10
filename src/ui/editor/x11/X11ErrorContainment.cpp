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
std::atomic<XErrorHandler> previousHandler { nullptr };
std::atomic<int> contained { 0 };
// Set while an error goes on to the previous handler: a handler that passes errors back to the
// one it replaced (this one) ends the round there instead of looping.
thread_local bool passingOn = false;

int handleError(::Display* display, XErrorEvent* error)
{
    if (display == frameworkDisplay.load())
    {
        contained.fetch_add(1);
        return 0;
    }
    const auto previous = previousHandler.load();
    if (previous == nullptr || passingOn)
        return 0;
    passingOn = true;
    const int result = previous(display, error);
    passingOn = false;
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
        previousHandler = current;
    RestoreAtShutdown::getInstance();
}

int containedErrors()
{
    return contained.load();
}
} // namespace X11ErrorContainment
