#pragma once

// Under a bare Xvfb no window manager has named the window-manager atoms ("WM_PROTOCOLS" and
// the like), and JUCE looks them up only if they exist: the first window put on the desktop (a
// dialog, a window on screen) then sets a property named by atom 0, which the X server refuses,
// ending the program. This names them before JUCE starts, as a window manager would, and keeps
// its connection open while it lives: Xvfb forgets its atoms when its last client leaves, so
// hold one for the whole program. libX11 is opened at run time: nothing links against it. It
// stays loaded to the end of the process (JUCE loads it too, and unloads it at shut-down): Xlib
// keeps its caches behind its own globals, which the leak checker would otherwise report as
// leaks once the library is gone.

#include <dlfcn.h>

class WindowManagerAtoms
{
public:
    WindowManagerAtoms()
    {
        x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NODELETE);
        if (x11 == nullptr)
            return;
        const auto openDisplay = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
        const auto internAtom =
            reinterpret_cast<unsigned long (*)(void*, const char*, int)>(dlsym(x11, "XInternAtom"));
        closeDisplay = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XCloseDisplay"));
        if (openDisplay == nullptr || internAtom == nullptr || closeDisplay == nullptr)
            return;
        display = openDisplay(nullptr);
        if (display == nullptr)
            return;
        for (const auto* name :
             { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
               "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
               "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_ALLOWED_ACTIONS",
               "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS", "_NET_WORKAREA" })
            internAtom(display, name, 0);
    }

    ~WindowManagerAtoms()
    {
        if (display != nullptr)
            closeDisplay(display);
        if (x11 != nullptr)
            dlclose(x11);
    }

    WindowManagerAtoms(const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator=(const WindowManagerAtoms&) = delete;

private:
    void* x11 = nullptr;
    void* display = nullptr;
    int (*closeDisplay)(void*) = nullptr;
};
