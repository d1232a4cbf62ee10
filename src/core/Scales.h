#pragma once

// Names only: the index is the value of "keyOverrideScale" and the row of the randomizer's
// interval table, so the order is fixed.
namespace Scales
{
inline constexpr int numScales = 12;

inline constexpr const char* scaleNames[numScales] { "Major",
                                                     "Minor",
                                                     "Biharmonic",
                                                     "Minor Pentatonic",
                                                     "Major Pentatonic",
                                                     "Natural Minor (Aeolian)",
                                                     "Dorian",
                                                     "Phrygian",
                                                     "Locrian",
                                                     "Blues",
                                                     "Hexatonic",
                                                     "Chromatic" };
} // namespace Scales
