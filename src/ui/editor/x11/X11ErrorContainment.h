#pragma once

// Keeps the X errors of the plug-in's own X connection (the framework's) inside the plug-in.
//
// Xlib reports an X error to one error handler for the whole process, whichever connection made
// the failing request. A host's handler sees the plug-in's errors too, and GTK's (like Xlib's
// default) ends the process. The plug-in's requests can fail through no fault of its own: the
// host destroys or re-parents the windows the plug-in's window lives in whenever it likes (closing
// a window, a window manager starting), while the framework still draws into its window or asks
// the server about that window's parents. So the plug-in puts its own handler in front: errors of
// the framework's connection end there (the framework's calls report the failure and carry on),
// and every other connection's go to the handler that was in place, as before. Message thread.
namespace X11ErrorContainment
{
// Puts the handler in place for the framework's connection, if it is not the process's handler
// already (the first window opens, or the host installed another since). Does nothing without
// an X connection.
void install();

// Errors of the framework's connection the handler has kept from the host so far.
int containedErrors();
} // namespace X11ErrorContainment
