#pragma once

// The pointer of an X server moved and clicked through the XTEST extension, as a person's mouse
// moves it: the server works out which window is under it and delivers the events there, through
// every client's connection, exactly as it does for a real mouse. libXtst is opened at run time as
// the framework opens libX11, on a test's own connection (XlibAtRunTime). The pointer goes back
// where it was when this is destroyed: the next test program on the same screen meets it there.

#include "support/XlibAtRunTime.h"

#include <cstdlib>
#include <dlfcn.h>
#include <utility>

class XTestPointer
{
public:
    explicit XTestPointer(const XlibAtRunTime& connection)
        : x(connection)
    {
        xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_NODELETE);
        if (xtst == nullptr || !x.connected())
            return;
        fakeMotion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(
            dlsym(xtst, "XTestFakeMotionEvent"));
        fakeButton = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(
            dlsym(xtst, "XTestFakeButtonEvent"));
        start = x.pointerPosition();
    }

    ~XTestPointer()
    {
        if (available())
            moveTo(start.first, start.second);
        if (xtst != nullptr)
            dlclose(xtst);
    }

    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    bool available() const { return fakeMotion != nullptr && fakeButton != nullptr; }

    // Each waits until the server has done it; the events reach the windows' owners later.
    void moveTo(int screenX, int screenY) const
    {
        constexpr int screenOfTheDisplay = -1;
        fakeMotion(x.display(), screenOfTheDisplay, screenX, screenY, 0);
        x.waitForServer();
    }

    void press(unsigned button = left) const { sendButton(button, true); }
    void release(unsigned button = left) const { sendButton(button, false); }

    // Notches of the wheel, away from the user (up) when positive.
    void turnWheel(int notches) const
    {
        const unsigned button = notches > 0 ? wheelUp : wheelDown;
        for (int i = 0; i < std::abs(notches); ++i)
        {
            sendButton(button, true);
            sendButton(button, false);
        }
    }

    static constexpr unsigned left = 1;
    static constexpr unsigned wheelUp = 4;
    static constexpr unsigned wheelDown = 5;

private:
    void sendButton(unsigned button, bool down) const
    {
        fakeButton(x.display(), button, down ? 1 : 0, 0);
        x.waitForServer();
    }

    const XlibAtRunTime& x;
    std::pair<int, int> start;
    void* xtst = nullptr;
    int (*fakeMotion)(void*, int, int, int, unsigned long) = nullptr;
    int (*fakeButton)(void*, unsigned, int, unsigned long) = nullptr;
};
