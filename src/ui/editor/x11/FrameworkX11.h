#pragma once

// What the window code that reaches below the framework on X11 shares: the framework's connection,
// its table of Xlib functions and a look at a window on the server. Message thread only. Include it
// after <juce_gui_basics/juce_gui_basics.h>, with JUCE_GUI_BASICS_INCLUDE_XHEADERS set to 1 before
// that: the framework declares its X11 helpers only then.
namespace FrameworkX11
{
// The framework's one connection to the server; null without X.
inline ::Display* display()
{
    return juce::XWindowSystem::getInstance()->getDisplay();
}

// Puts `replacement` in one slot of the framework's function table, keeping what stood there in
// `framework`; nothing happens when it stands there already. The framework makes a new table when
// it starts again, so a wrapper is put in again before each use rather than once per process.
template <typename Function>
void wrap(Function& slot, Function replacement, Function& framework)
{
    if (slot == replacement)
        return;
    framework = slot;
    slot = replacement;
}

// The window's attributes as the server has them; false once the window is gone.
inline bool windowAttributes(::Window window, XWindowAttributes& attributes)
{
    const juce::XWindowSystemUtilities::ScopedXLock xLock;
    return juce::X11Symbols::getInstance()->xGetWindowAttributes(display(), window, &attributes) != 0;
}
} // namespace FrameworkX11
