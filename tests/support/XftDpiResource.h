#pragma once

// Sets the `Xft.dpi` X resource on the test's screen for the object's life, as `xrdb` does for a
// desktop at 150 % or 200 %: the root window's RESOURCE_MANAGER property holds the line. On its
// own connection, opened at run time like WindowManagerAtoms (nothing links against libX11). The
// property is deleted again afterwards, as a bare Xvfb has none.

#include <dlfcn.h>

#include <string>

class XftDpiResource
{
public:
    explicit XftDpiResource(int dpi)
    {
        x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NODELETE);
        if (x11 == nullptr)
            return;
        const auto openDisplay = symbol<void* (*)(const char*)>("XOpenDisplay");
        const auto internAtom = symbol<unsigned long (*)(void*, const char*, int)>("XInternAtom");
        const auto rootWindow = symbol<unsigned long (*)(void*)>("XDefaultRootWindow");
        const auto changeProperty = symbol<int (*)(void*, unsigned long, unsigned long, unsigned long, int,
                                                   int, const unsigned char*, int)>("XChangeProperty");
        deleteProperty = symbol<int (*)(void*, unsigned long, unsigned long)>("XDeleteProperty");
        sync = symbol<int (*)(void*, int)>("XSync");
        closeDisplay = symbol<int (*)(void*)>("XCloseDisplay");
        if (openDisplay == nullptr || internAtom == nullptr || rootWindow == nullptr
            || changeProperty == nullptr || deleteProperty == nullptr || sync == nullptr
            || closeDisplay == nullptr)
            return;
        display = openDisplay(nullptr);
        if (display == nullptr)
            return;

        root = rootWindow(display);
        resourceManager = internAtom(display, "RESOURCE_MANAGER", 0);
        const std::string resources = "Xft.antialias:\t1\nXft.dpi:\t" + std::to_string(dpi) + "\n";
        constexpr unsigned long stringType = 31; // XA_STRING
        constexpr int replace = 0;               // PropModeReplace
        changeProperty(display, root, resourceManager, stringType, 8, replace,
                       reinterpret_cast<const unsigned char*>(resources.data()),
                       static_cast<int>(resources.size()));
        sync(display, 0);
        isSet = true;
    }

    ~XftDpiResource()
    {
        if (display != nullptr)
        {
            deleteProperty(display, root, resourceManager);
            sync(display, 0);
            closeDisplay(display);
        }
        if (x11 != nullptr)
            dlclose(x11);
    }

    XftDpiResource(const XftDpiResource&) = delete;
    XftDpiResource& operator=(const XftDpiResource&) = delete;

    // Whether the resource is on the screen.
    bool set() const { return isSet; }

private:
    template <typename Function>
    Function symbol(const char* name) const
    {
        return reinterpret_cast<Function>(dlsym(x11, name));
    }

    void* x11 = nullptr;
    void* display = nullptr;
    unsigned long root = 0;
    unsigned long resourceManager = 0;
    bool isSet = false;
    int (*deleteProperty)(void*, unsigned long, unsigned long) = nullptr;
    int (*sync)(void*, int) = nullptr;
    int (*closeDisplay)(void*) = nullptr;
};
