#pragma once

// Input as the X server delivers it, made through its XTEST extension: the pointer moved, buttons
// and the wheel, keys typed. Unlike the framework's own entry points (a peer's handleMouseEvent
// and handleKeyPress), these go through the server, exactly as a person's mouse and keyboard do:
// the server works out which window is under the pointer or has the keyboard focus and delivers
// the events there, through every client's connection; it moves that focus when a window asks,
// and a button held down shows in the pointer's state that any program reads. libXtst is opened
// at run time as the framework opens libX11, on a test's own connection (XlibAtRunTime): one
// given, or its own to DISPLAY. Each call returns once the server has done what it asks; the test
// then runs the message loop until the program under test has seen it. A button still held is
// let go, and the pointer goes back where it was, when this is destroyed: the next test on the
// same screen meets it there, hovering over nothing it draws.

#include "support/XlibAtRunTime.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <utility>

class XTestInput
{
public:
    // On a connection of its own to DISPLAY.
    XTestInput()
        : ownConnection(std::make_unique<XlibAtRunTime>()),
          x(*ownConnection)
    {
        loadExtension();
    }

    explicit XTestInput(const XlibAtRunTime& connection)
        : x(connection)
    {
        loadExtension();
    }

    ~XTestInput()
    {
        if (!available())
            return;
        if (buttonHeld)
            release();
        moveTo(start.first, start.second);
    }

    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    bool available() const { return fakeMotion != nullptr && fakeButton != nullptr && fakeKey != nullptr; }

    // Moves the pointer to a position on the screen, in its pixels.
    void moveTo(int screenX, int screenY) const
    {
        constexpr int screenOfTheDisplay = -1;
        fakeMotion(x.display(), screenOfTheDisplay, screenX, screenY, 0);
        x.waitForServer();
    }
    void moveTo(juce::Point<int> position) const { moveTo(position.x, position.y); }

    // A button held down (as while the user drags a window's edge) and let go.
    void press(unsigned button = left)
    {
        sendButton(button, true);
        x.waitForServer();
        buttonHeld = buttonHeld || button == left;
    }
    void release(unsigned button = left)
    {
        sendButton(button, false);
        x.waitForServer();
        buttonHeld = buttonHeld && button != left;
    }

    // The left button pressed and released where the pointer is. The two events reach the program
    // together, as a touchpad's tap or a busy host's batch of events brings them: the program
    // handles the release before anything that handling the press asked of the server.
    void tap() const
    {
        sendButton(left, true);
        sendButton(left, false);
        x.waitForServer();
    }
    void tapAt(juce::Point<int> position) const
    {
        moveTo(position);
        tap();
    }

    // Notches of the wheel, away from the user (up) when positive, each waited for.
    void turnWheel(int notches) const
    {
        const unsigned button = notches > 0 ? wheelUp : wheelDown;
        for (int i = 0; i < std::abs(notches); ++i)
        {
            sendButton(button, true);
            x.waitForServer();
            sendButton(button, false);
            x.waitForServer();
        }
    }

    // A key pressed and released, named by its X keysym (keysymdef.h: XK_Down is 0xff54).
    void type(unsigned long keysym) const
    {
        const unsigned keycode = x.keycodeOf(keysym);
        fakeKey(x.display(), keycode, 1, 0);
        fakeKey(x.display(), keycode, 0, 0);
        x.waitForServer();
    }

    static constexpr unsigned left = 1;
    static constexpr unsigned wheelUp = 4;
    static constexpr unsigned wheelDown = 5;

    static constexpr unsigned long tabKey = 0xff09;
    static constexpr unsigned long returnKey = 0xff0d;
    static constexpr unsigned long escapeKey = 0xff1b;
    static constexpr unsigned long upKey = 0xff52;
    static constexpr unsigned long downKey = 0xff54;

private:
    void loadExtension()
    {
        auto* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_NODELETE);
        if (xtst == nullptr || !x.connected())
            return;
        fakeMotion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(
            dlsym(xtst, "XTestFakeMotionEvent"));
        fakeButton = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(
            dlsym(xtst, "XTestFakeButtonEvent"));
        fakeKey =
            reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst, "XTestFakeKeyEvent"));
        start = x.pointerPosition();
    }

    void sendButton(unsigned button, bool down) const { fakeButton(x.display(), button, down ? 1 : 0, 0); }

    std::unique_ptr<XlibAtRunTime> ownConnection;
    const XlibAtRunTime& x;
    std::pair<int, int> start;
    bool buttonHeld = false;
    int (*fakeMotion)(void*, int, int, int, unsigned long) = nullptr;
    int (*fakeButton)(void*, unsigned, int, unsigned long) = nullptr;
    int (*fakeKey)(void*, unsigned, int, unsigned long) = nullptr;
};
