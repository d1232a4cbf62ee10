#pragma once

// A connection of a test's own to an X server, through libX11 opened at run time as the
// framework opens it (nothing links against libX11), with the few calls the tests make to set up
// a screen as a desktop would, and to make, move and hide windows as a host does with its own.
// The library stays loaded to the end of the process: Xlib keeps caches behind its own globals,
// which the leak checker would otherwise report once it is gone.

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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
        sync = symbol<int (*)(void*, int)>("XSync");
        closeDisplay = symbol<int (*)(void*)>("XCloseDisplay");
        mapWindow = symbol<int (*)(void*, Window)>("XMapWindow");
        unmapWindow = symbol<int (*)(void*, Window)>("XUnmapWindow");
        moveWindow = symbol<int (*)(void*, Window, int, int)>("XMoveWindow");
        resizeWindow = symbol<int (*)(void*, Window, unsigned, unsigned)>("XResizeWindow");
        raiseWindow = symbol<int (*)(void*, Window)>("XRaiseWindow");
        destroyWindow = symbol<int (*)(void*, Window)>("XDestroyWindow");
        reparentWindow = symbol<int (*)(void*, Window, Window, int, int)>("XReparentWindow");
        setErrorHandlerFunction = symbol<ErrorHandler (*)(ErrorHandler)>("XSetErrorHandler");
        queryPointer = symbol<int (*)(void*, Window, Window*, Window*, int*, int*, int*, int*, unsigned*)>(
            "XQueryPointer");
        getImage =
            symbol<void* (*)(void*, Window, int, int, unsigned, unsigned, unsigned long, int)>("XGetImage");
        destroyImage = symbol<int (*)(void*)>("XDestroyImage");
        queryTree = symbol<int (*)(void*, Window, Window*, Window*, Window**, unsigned*)>("XQueryTree");
        freeData = symbol<int (*)(void*)>("XFree");
        setInputFocus = symbol<int (*)(void*, Window, int, unsigned long)>("XSetInputFocus");
        listProperties = symbol<Atom* (*)(void*, Window, int*)>("XListProperties");
        keysymToKeycode = symbol<unsigned char (*)(void*, unsigned long)>("XKeysymToKeycode");
        if (openDisplay == nullptr || internAtom == nullptr || defaultRootWindow == nullptr
            || changeProperty == nullptr || deleteProperty == nullptr || createSimpleWindow == nullptr
            || setSelectionOwner == nullptr || sync == nullptr || closeDisplay == nullptr
            || mapWindow == nullptr || unmapWindow == nullptr || moveWindow == nullptr
            || resizeWindow == nullptr || raiseWindow == nullptr || destroyWindow == nullptr
            || reparentWindow == nullptr || setErrorHandlerFunction == nullptr || queryPointer == nullptr
            || getImage == nullptr || destroyImage == nullptr || queryTree == nullptr || freeData == nullptr
            || setInputFocus == nullptr || listProperties == nullptr || keysymToKeycode == nullptr)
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

    // The connection itself (an Xlib Display*), for other X libraries to use it, and to tell its
    // errors from other connections'.
    void* display() const { return connection; }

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

    bool hasProperty(Window window, Atom property) const
    {
        int count = 0;
        auto* properties = listProperties(connection, window, &count);
        if (properties == nullptr)
            return false;
        const bool found = std::find(properties, properties + count, property) != properties + count;
        freeData(properties);
        return found;
    }

    // An unmapped window of this connection's, gone when the connection closes.
    Window newWindow() const { return createSimpleWindow(connection, root(), 0, 0, 1, 1, 0, 0, 0); }

    void takeSelection(Atom selection, Window owner) const
    {
        constexpr unsigned long currentTime = 0;
        setSelectionOwner(connection, selection, owner, currentTime);
        sync(connection, 0);
    }

    // A window of this connection's at (x, y) in `parent` (the root when 0), not yet shown.
    Window newWindow(int x, int y, unsigned width, unsigned height, Window parent = 0) const
    {
        return createSimpleWindow(connection, parent != 0 ? parent : root(), x, y, width, height, 0, 0, 0);
    }

    // Waits until the server has done everything asked of it so far.
    void waitForServer() const { sync(connection, 0); }

    // Each of these waits until the server has done it.
    void map(Window window) const { done(mapWindow(connection, window)); }
    void unmap(Window window) const { done(unmapWindow(connection, window)); }
    void move(Window window, int x, int y) const { done(moveWindow(connection, window, x, y)); }
    void resize(Window window, unsigned width, unsigned height) const
    {
        done(resizeWindow(connection, window, width, height));
    }
    void raise(Window window) const { done(raiseWindow(connection, window)); }
    void destroy(Window window) const { done(destroyWindow(connection, window)); }
    void reparent(Window window, Window parent, int x, int y) const
    {
        done(reparentWindow(connection, window, parent, x, y));
    }

    // The windows in `window`, bottom to top; empty when it is gone.
    std::vector<Window> children(Window window) const
    {
        Window rootOf = 0, parent = 0;
        Window* list = nullptr;
        unsigned count = 0;
        std::vector<Window> found;
        if (queryTree(connection, window, &rootOf, &parent, &list, &count) == 0)
            return found;
        found.assign(list, list + count);
        if (list != nullptr)
            freeData(list);
        return found;
    }

    // Gives `window` the keyboard focus, as a host passes it to the window it embeds.
    void focus(Window window) const
    {
        constexpr int revertToParent = 2;
        constexpr unsigned long currentTime = 0;
        done(setInputFocus(connection, window, revertToParent, currentTime));
    }

    // The key code the server gives a key named by its keysym (keysymdef.h).
    unsigned keycodeOf(unsigned long keysym) const { return keysymToKeycode(connection, keysym); }

    // Where the pointer is on the screen.
    std::pair<int, int> pointerPosition() const
    {
        Window rootUnder = 0, child = 0;
        int x = 0, y = 0, inChildX = 0, inChildY = 0;
        unsigned buttons = 0;
        queryPointer(connection, root(), &rootUnder, &child, &x, &y, &inChildX, &inChildY, &buttons);
        return { x, y };
    }

    // What the server shows of a window on a 24-bit screen, read back from it: 0x00RRGGBB pixels
    // row by row, `width` x `height` from the window's top left; empty when it cannot be read.
    struct Picture
    {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };

    Picture picture(Window window, int width, int height) const
    {
        // Xlib's XImage, its leading fields.
        struct ImageFields
        {
            int width, height, xoffset, format;
            char* data;
            int byteOrder, bitmapUnit, bitmapBitOrder, bitmapPad, depth, bytesPerLine, bitsPerPixel;
        };
        constexpr unsigned long allPlanes = ~0UL;
        constexpr int zPixmap = 2;
        auto* image = getImage(connection, window, 0, 0, static_cast<unsigned>(width),
                               static_cast<unsigned>(height), allPlanes, zPixmap);
        Picture read;
        if (image == nullptr)
            return read;
        const auto& fields = *static_cast<const ImageFields*>(image);
        if (fields.bitsPerPixel == 32)
        {
            read.width = fields.width;
            read.height = fields.height;
            for (int y = 0; y < fields.height; ++y)
                for (int x = 0; x < fields.width; ++x)
                {
                    std::uint32_t pixel = 0;
                    std::memcpy(&pixel, fields.data + y * fields.bytesPerLine + x * 4, sizeof pixel);
                    read.pixels.push_back(pixel & 0xffffffu);
                }
        }
        destroyImage(image);
        return read;
    }

    // Xlib's error handler, one for the whole process: (Display*, XErrorEvent*) -> int.
    using ErrorHandler = int (*)(void*, void*);
    ErrorHandler setErrorHandler(ErrorHandler handler) const { return setErrorHandlerFunction(handler); }

private:
    void done(int) const { waitForServer(); }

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
    int (*sync)(void*, int) = nullptr;
    int (*closeDisplay)(void*) = nullptr;
    int (*mapWindow)(void*, Window) = nullptr;
    int (*unmapWindow)(void*, Window) = nullptr;
    int (*moveWindow)(void*, Window, int, int) = nullptr;
    int (*resizeWindow)(void*, Window, unsigned, unsigned) = nullptr;
    int (*raiseWindow)(void*, Window) = nullptr;
    int (*destroyWindow)(void*, Window) = nullptr;
    int (*reparentWindow)(void*, Window, Window, int, int) = nullptr;
    ErrorHandler (*setErrorHandlerFunction)(ErrorHandler) = nullptr;
    int (*queryPointer)(void*, Window, Window*, Window*, int*, int*, int*, int*, unsigned*) = nullptr;
    void* (*getImage)(void*, Window, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    int (*destroyImage)(void*) = nullptr;
    int (*queryTree)(void*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
    int (*freeData)(void*) = nullptr;
    int (*setInputFocus)(void*, Window, int, unsigned long) = nullptr;
    Atom* (*listProperties)(void*, Window, int*) = nullptr;
    unsigned char (*keysymToKeycode)(void*, unsigned long) = nullptr;
};
