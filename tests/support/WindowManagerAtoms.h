#pragma once

// Under a bare Xvfb no window manager has named the window-manager atoms ("WM_PROTOCOLS" and
// the like), and JUCE looks them up only if they exist: the first window put on the desktop (a
// dialog, a window on screen) then sets a property named by atom 0, which the X server refuses,
// ending the program. This names them before JUCE starts, as a window manager would, and keeps
// its connection open while it lives: Xvfb forgets its atoms when its last client leaves, so
// hold one for the whole program.

#include "support/XlibAtRunTime.h"

class WindowManagerAtoms
{
public:
    WindowManagerAtoms()
    {
        if (!x.connected())
            return;
        for (const auto* name :
             { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
               "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
               "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_ALLOWED_ACTIONS",
               "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS", "_NET_WORKAREA" })
            x.atom(name);
    }

    WindowManagerAtoms(const WindowManagerAtoms&) = delete;
    WindowManagerAtoms& operator=(const WindowManagerAtoms&) = delete;

private:
    XlibAtRunTime x;
};
