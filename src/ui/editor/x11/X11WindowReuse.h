#pragma once

namespace juce
{
class Component;
} // namespace juce

// Takes a window off the desktop and later puts it back into the very X window it had.
//
// A host embeds the plug-in's window in a window of its own and may watch what lies in it. An
// XEmbed socket (GTK's, which Ardour shows plug-in windows in; the framework's own, in its VST3
// hosting) takes the first window made in it for the plug-in's, and when that window is destroyed
// it ends the embedding: GTK's socket destroys itself by default, the framework's keeps asking the
// server about the old window, and a window made later in its place meets a socket that is gone or
// a host that fails on the old one. Taking a component off the desktop destroys its X window, and
// putting it back makes a new one. Through these calls the host sees neither: the window is left
// where it was (the framework's request to destroy it is not made), and putting the component back
// hands the framework that window again instead of a new one, with the same attributes, as the
// framework asks for the same style. Both go through the framework's own table of Xlib functions,
// which a plug-in may fill in: its calls to destroy and to create a window are wrapped once per
// table, and answer differently only during these calls, for that one window. Message thread.
namespace X11WindowReuse
{
// Takes `top`, on the desktop in a window of the host's, off the desktop and returns its X window,
// left as it was. Returns 0 without taking it off when there is no X or the framework's functions
// cannot be wrapped; returns 0 after taking it off when the framework destroyed the window after
// all (then there is nothing to put it back into).
unsigned long takeOffDesktop(juce::Component& top);

// Puts `top` back on the desktop with `styleFlags`, in `parent` (the window's parent now), into
// `window` as takeOffDesktop left it. True when the framework took that window again; false when
// it made a new one (the window wanted another visual, or is gone), and `window` is left to the
// caller.
bool putBackOnDesktop(juce::Component& top, int styleFlags, unsigned long parent, unsigned long window);

// Destroys a window left by takeOffDesktop that no component will go back into.
void destroy(unsigned long window);
} // namespace X11WindowReuse
