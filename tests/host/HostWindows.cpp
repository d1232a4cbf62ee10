// Some host tests put the plug-in's window on the desktop of a bare X server, where no window
// manager has named its atoms: they are named once for the whole program, at its start, before
// JUCE opens its connection (see the header).
#include "support/WindowManagerAtoms.h"

namespace
{
const WindowManagerAtoms windowManagerAtoms;
} // namespace
