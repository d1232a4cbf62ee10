#pragma once

#include <juce_core/juce_core.h>

// The per-user preferences file, ~/.config/QuarvoClone/prefs.xml on Linux: an XML document
// whose root carries the window's zoom as the attribute "uiScalePercent". Its absence marks a
// first run. Message thread only; every failure is silent.
namespace Preferences
{
// The settings folder "QuarvoClone" in the user's application-data folder, worked out afresh.
juce::File settingsFolder();

// The preferences file, worked out afresh on every call.
juce::File prefsFile();

// The saved zoom, read as a decimal prefix; 0 when the file, its XML or the attribute is missing.
int readZoomPercent();

// Stores the zoom, keeping the root's tag and its other attributes and children; a missing or
// unreadable file is replaced by a fresh "Prefs" element. Writes through a temporary file, so
// the old file stays whole when the write fails. Returns whether the file was written.
bool writeZoomPercent(int percent);
} // namespace Preferences
