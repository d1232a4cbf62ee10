#pragma once

// Input as the X server delivers it, made through its XTEST extension on the test's own display
// (DISPLAY): the pointer moved, a button pressed and released, keys typed. Unlike the framework's
// own entry points (a peer's handleMouseEvent and handleKeyPress), these go through the server:
// the events reach the window that the pointer is over or that has the keyboard focus, the server
// moves that focus when a window asks, and a button held down shows in the pointer's state that
// any program reads. libX11 and libXtst are opened at run time, as the framework opens libX11.
// Each call returns once the server has done what it asks; the test then runs the message loop
// until the program under test has seen it. The pointer goes back where it was when the object
// goes, so that it hovers over nothing a later test draws.

#include <juce_core/juce_core.h>

#include <dlfcn.h>

class XTestInput
{
public:
    XTestInput()
    {
        x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NODELETE);
        xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_NODELETE);
        if (x11 == nullptr || xtst == nullptr)
            return;
        const auto openDisplay = symbol<void* (*)(const char*)>(x11, "XOpenDisplay");
        closeDisplay = symbol<int (*)(void*)>(x11, "XCloseDisplay");
        sync = symbol<int (*)(void*, int)>(x11, "XSync");
        keysymToKeycode = symbol<unsigned char (*)(void*, unsigned long)>(x11, "XKeysymToKeycode");
        fakeMotion = symbol<int (*)(void*, int, int, int, unsigned long)>(xtst, "XTestFakeMotionEvent");
        fakeButton = symbol<int (*)(void*, unsigned, int, unsigned long)>(xtst, "XTestFakeButtonEvent");
        fakeKey = symbol<int (*)(void*, unsigned, int, unsigned long)>(xtst, "XTestFakeKeyEvent");
        const auto defaultRootWindow = symbol<unsigned long (*)(void*)>(x11, "XDefaultRootWindow");
        const auto queryPointer = symbol<int (*)(void*, unsigned long, unsigned long*, unsigned long*, int*,
                                                 int*, int*, int*, unsigned*)>(x11, "XQueryPointer");
        if (openDisplay == nullptr || closeDisplay == nullptr || sync == nullptr || keysymToKeycode == nullptr
            || fakeMotion == nullptr || fakeButton == nullptr || fakeKey == nullptr
            || defaultRootWindow == nullptr || queryPointer == nullptr)
            return;
        display = openDisplay(nullptr);
        if (display == nullptr)
            return;
        unsigned long root = 0, child = 0;
        int windowX = 0, windowY = 0;
        unsigned mask = 0;
        queryPointer(display, defaultRootWindow(display), &root, &child, &pointerAtStart.x, &pointerAtStart.y,
                     &windowX, &windowY, &mask);
    }

    ~XTestInput()
    {
        if (display == nullptr)
            return;
        if (buttonHeld)
            releaseButton();
        moveTo(pointerAtStart);
        closeDisplay(display);
    }

    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    bool available() const { return display != nullptr; }

    // Moves the pointer to a position on the screen, in its pixels.
    void moveTo(juce::Point<int> position)
    {
        constexpr int currentScreen = -1;
        fakeMotion(display, currentScreen, position.x, position.y, 0);
        sync(display, 0);
    }

    // The left button, pressed and released where the pointer is. The two events reach the
    // program together, as a touchpad's tap or a busy host's batch of events brings them: the
    // program handles the release before anything that handling the press asked of the server.
    void tap()
    {
        fakeButton(display, leftButton, 1, 0);
        fakeButton(display, leftButton, 0, 0);
        sync(display, 0);
    }

    void tapAt(juce::Point<int> position)
    {
        moveTo(position);
        tap();
    }

    // The left button held down (as while the user drags a window's edge) and let go.
    void pressButton()
    {
        fakeButton(display, leftButton, 1, 0);
        sync(display, 0);
        buttonHeld = true;
    }

    void releaseButton()
    {
        fakeButton(display, leftButton, 0, 0);
        sync(display, 0);
        buttonHeld = false;
    }

    // A key pressed and released, named by its X keysym (keysymdef.h: XK_Down is 0xff54).
    void type(unsigned long keysym)
    {
        const auto keycode = keysymToKeycode(display, keysym);
        fakeKey(display, keycode, 1, 0);
        fakeKey(display, keycode, 0, 0);
        sync(display, 0);
    }

    static constexpr unsigned long tabKey = 0xff09;
    static constexpr unsigned long returnKey = 0xff0d;
    static constexpr unsigned long escapeKey = 0xff1b;
    static constexpr unsigned long upKey = 0xff52;
    static constexpr unsigned long downKey = 0xff54;

private:
    template <typename Function>
    static Function symbol(void* library, const char* name)
    {
        return reinterpret_cast<Function>(dlsym(library, name));
    }

    static constexpr unsigned leftButton = 1;

    void* x11 = nullptr;
    void* xtst = nullptr;
    void* display = nullptr;
    bool buttonHeld = false;
    juce::Point<int> pointerAtStart;
    int (*closeDisplay)(void*) = nullptr;
    int (*sync)(void*, int) = nullptr;
    unsigned char (*keysymToKeycode)(void*, unsigned long) = nullptr;
    int (*fakeMotion)(void*, int, int, int, unsigned long) = nullptr;
    int (*fakeButton)(void*, unsigned, int, unsigned long) = nullptr;
    int (*fakeKey)(void*, unsigned, int, unsigned long) = nullptr;
};
