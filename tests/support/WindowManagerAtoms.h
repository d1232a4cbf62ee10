#pragma once

// Under a bare Xvfb no window manager has named the window-manager atoms ("WM_PROTOCOLS" and
// the like), and JUCE looks them up only if they exist: the first window put on the desktop (a
// dialog, a window on screen) then sets a property named by atom 0, which the X server refuses,
// ending the program. This names them before JUCE starts, as a window manager would, and keeps
// its connection open while it lives: Xvfb forgets its atoms when its last client leaves, so
// hold one for the whole program. libX11 is opened at run time: nothing links against it.

#include <juce_core/juce_core.h>

class WindowManagerAtoms
{
public:
    WindowManagerAtoms()
    {
        if (!x11.open("libX11.so.6"))
            return;
        const auto openDisplay = reinterpret_cast<void* (*)(const char*)>(x11.getFunction("XOpenDisplay"));
        const auto internAtom =
            reinterpret_cast<unsigned long (*)(void*, const char*, int)>(x11.getFunction("XInternAtom"));
        closeDisplay = reinterpret_cast<int (*)(void*)>(x11.getFunction("XCloseDisplay"));
        if (openDisplay == nullptr || internAtom == nullptr || closeDisplay == nullptr)
            return;
        display = openDisplay(nullptr);
        if (display == nullptr)
            return;
        for (const auto* name :
             { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
               "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
            internAtom(display, name, 0);
    }

    ~WindowManagerAtoms()
    {
        if (display != nullptr)
            closeDisplay(display);
    }

    WindowManagerAtoms(const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator=(const WindowManagerAtoms&) = delete;

private:
    juce::DynamicLibrary x11;
    void* display = nullptr;
    int (*closeDisplay)(void*) = nullptr;
};
