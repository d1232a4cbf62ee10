#pragma once

#include "ui/editor/OscSectionMembers.h"
#include "ui/editor/SectionTables.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The inner layouts of the editor's sound sections, from their tables. Message thread only.

// Gives the section's panel `bounds` (editor coordinates) and places the section's controls on it
// (panel coordinates): the lock at the right of the 15-pixel title strip, rows A and B of 84
// pixels as the table's layout says, and the panel's filler plate in the space row B leaves
// (less 10 at the left and 8 above and below). Repaints the panel.
void layOutOscSection(const OscSectionMembers& section, juce::Rectangle<int> bounds);

// Places the knobs left to right over the row's full height, sharing its width as `shares` says.
void layOutKnobRow(juce::Rectangle<int> row, const KnobSlots& knobs, KnobShares shares);
