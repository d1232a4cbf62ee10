#pragma once

// What a plug-in's view shows in the host's window, read back from the X server.

#include "PluginInstance.h"
#include "UiLoop.h"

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

// Whether the view follows the host: with the host's window in front, the host moves a knob the
// window shows (filter A's cutoff, to the other end), and the window's picture changes before the
// loop's patience runs out.
inline bool followsTheHost(UiLoop& loop, const XlibAtRunTime& x, const PluginInstance& instance)
{
    x.raise(instance.hostWindow());
    const auto before = pictureOf(x, instance);
    const auto cutoff = PluginInstance::idOf("filterACutoff");
    auto& controller = instance.editController();
    controller.setParamNormalized(cutoff, controller.getParamNormalized(cutoff) < 0.5 ? 1.0 : 0.0);
    return loop.runUntil([&] { return pictureOf(x, instance).pixels != before.pixels; });
}

// Whether the view's live parts move: with the host's window in front and the instance
// processing, a key is pressed, and the window's picture changes as the note sounds (the level
// meters, the plates that light, the master waveform: views the window's own clocks repaint).
inline bool showsItsSound(UiLoop& loop, const XlibAtRunTime& x, PluginInstance& instance)
{
    x.raise(instance.hostWindow());
    const auto before = pictureOf(x, instance);
    instance.pressKey(48);
    return loop.runUntil([&] { return pictureOf(x, instance).pixels != before.pixels; });
}
