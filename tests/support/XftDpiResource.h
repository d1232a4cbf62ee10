#pragma once

// Sets the `Xft.dpi` X resource on the test's screen for the object's life, as `xrdb` does for a
// desktop at 150 % or 200 %: the root window's RESOURCE_MANAGER property holds the line (or a
// whole resource database, as `xrdb` stores its bytes). The property is deleted again afterwards,
// as a bare Xvfb has none.

#include "support/XlibAtRunTime.h"

#include <string>

class XftDpiResource
{
public:
    explicit XftDpiResource(int dpi)
        : XftDpiResource("Xft.antialias:\t1\nXft.dpi:\t" + std::to_string(dpi) + "\n")
    {
    }

    explicit XftDpiResource(const std::string& database)
    {
        if (!x.connected())
            return;
        x.setProperty(x.root(), x.atom("RESOURCE_MANAGER"), XlibAtRunTime::stringType, database);
        isSet = true;
    }

    ~XftDpiResource()
    {
        if (isSet)
            x.removeProperty(x.root(), x.atom("RESOURCE_MANAGER"));
    }

    XftDpiResource(const XftDpiResource&) = delete;
    XftDpiResource& operator=(const XftDpiResource&) = delete;

    // Whether the resource is on the screen.
    bool set() const { return isSet; }

private:
    XlibAtRunTime x;
    bool isSet = false;
};
