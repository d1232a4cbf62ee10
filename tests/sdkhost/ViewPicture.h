#pragma once

// What a plug-in's view shows in the host's window, read back from the X server.

#include "PluginInstance.h"

#include "support/XlibAtRunTime.h"

// The view's own window within the host's window of `instance`, as the server shows it.
inline XlibAtRunTime::Picture pictureOf(const XlibAtRunTime& x, const PluginInstance& instance)
{
    const auto inside = x.children(instance.hostWindow());
    if (inside.empty())
        return {};
    const auto size = instance.viewSize();
    return x.picture(inside.front(), size.getWidth(), size.getHeight());
}

// Whether the picture holds more than one colour (a window that painted at all).
inline bool showsSomething(const XlibAtRunTime::Picture& picture)
{
    for (const auto pixel : picture.pixels)
        if (pixel != picture.pixels.front())
            return true;
    return false;
}
