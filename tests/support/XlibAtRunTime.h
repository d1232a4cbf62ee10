#pragma once

// A connection of a test's own to an X server, through libX11 opened at run time as the
// framework opens it (nothing links against libX11), with the few calls the tests make to set up
// a screen as a desktop would. The library stays loaded to the end of the process: Xlib keeps
// caches behind its own globals, which the leak checker would otherwise report once it is gone.

#include <dlfcn.h>

#include <string>

class XlibAtRunTime
{
public:
    // Connects to `display` (":N"), or to DISPLAY when it is empty.
    explicit XlibAtRunTime(const std::string& display = {})
    {
        x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NODELETE);
        if (x11 == nullptr)
            return;
        const auto openDisplay = symbol<void* (*)(const char*)>("XOpenDisplay");
        internAtom = symbol<Atom (*)(void*, const char*, int)>("XInternAtom");
        defaultRootWindow = symbol<Window (*)(void*)>("XDefaultRootWindow");
        changeProperty = symbol<int (*)(void*, Window, Atom, Atom, int, int, const unsigned char*, int)>(
            "XChangeProperty");
        deleteProperty = symbol<int (*)(void*, Window, Atom)>("XDeleteProperty");
        createSimpleWindow = symbol<Window (*)(void*, Window, int, int, unsigned, unsigned, unsigned,
                                               unsigned long, unsigned long)>("XCreateSimpleWindow");
        setSelectionOwner = symbol<int (*)(void*, Atom, Window, unsigned long)>("XSetSelectionOwner");
        mapWindow = symbol<int (*)(void*, Window)>("XMapWindow");
        sync = symbol<int (*)(void*, int)>("XSync");
        closeDisplay = symbol<int (*)(void*)>("XCloseDisplay");
        if (openDisplay == nullptr || internAtom == nullptr || defaultRootWindow == nullptr
            || changeProperty == nullptr || deleteProperty == nullptr || createSimpleWindow == nullptr
            || setSelectionOwner == nullptr || mapWindow == nullptr || sync == nullptr
            || closeDisplay == nullptr)
            return;
        connection = openDisplay(display.empty() ? nullptr : display.c_str());
    }

    ~XlibAtRunTime()
    {
        if (connection != nullptr)
            closeDisplay(connection);
        if (x11 != nullptr)
            dlclose(x11);
    }

    XlibAtRunTime(const XlibAtRunTime&) = delete;
    XlibAtRunTime& operator=(const XlibAtRunTime&) = delete;

    using Atom = unsigned long;
    using Window = unsigned long;
    static constexpr Atom stringType = 31; // XA_STRING

    bool connected() const { return connection != nullptr; }

    Atom atom(const char* name) const { return internAtom(connection, name, 0); }
    Window root() const { return defaultRootWindow(connection); }

    // Replaces the property with `bytes` (format 8) and waits until the server has it.
    void setProperty(Window window, Atom property, Atom type, const std::string& bytes) const
    {
        constexpr int replace = 0; // PropModeReplace
        changeProperty(connection, window, property, type, 8, replace,
                       reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
        sync(connection, 0);
    }

    void removeProperty(Window window, Atom property) const
    {
        deleteProperty(connection, window, property);
        sync(connection, 0);
    }

    // An unmapped window of this connection's, gone when the connection closes.
    Window newWindow() const { return createSimpleWindow(connection, root(), 0, 0, 1, 1, 0, 0, 0); }

    // Shows the window on the screen, as a host shows the window it embeds a plug-in's view in.
    void show(Window window) const
    {
        mapWindow(connection, window);
        sync(connection, 0);
    }

    void takeSelection(Atom selection, Window owner) const
    {
        constexpr unsigned long currentTime = 0;
        setSelectionOwner(connection, selection, owner, currentTime);
        sync(connection, 0);
    }

private:
    template <typename Function>
    Function symbol(const char* name) const
    {
        return reinterpret_cast<Function>(dlsym(x11, name));
    }

    void* x11 = nullptr;
    void* connection = nullptr;
    Atom (*internAtom)(void*, const char*, int) = nullptr;
    Window (*defaultRootWindow)(void*) = nullptr;
    int (*changeProperty)(void*, Window, Atom, Atom, int, int, const unsigned char*, int) = nullptr;
    int (*deleteProperty)(void*, Window, Atom) = nullptr;
    Window (*createSimpleWindow)(void*, Window, int, int, unsigned, unsigned, unsigned, unsigned long,
                                 unsigned long) = nullptr;
    int (*setSelectionOwner)(void*, Atom, Window, unsigned long) = nullptr;
    int (*mapWindow)(void*, Window) = nullptr;
    int (*sync)(void*, int) = nullptr;
    int (*closeDisplay)(void*) = nullptr;
};
