#pragma once

#include "ui/editor/DesktopScale.h"

// Reads the desktop's scale settings from the X server the framework is connected to: the
// `Xft.dpi` resource from the root window's RESOURCE_MANAGER property (read afresh on each call,
// up to its `Xft.dpi` line, so a change made while the plug-in is loaded counts), and the
// XSETTINGS values the framework already tracks. Nothing is set when there is no X connection.
// Message thread only.
DesktopScale::Settings readX11DesktopSettings();
