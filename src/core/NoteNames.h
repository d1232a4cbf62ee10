#pragma once

// Pitch classes in semitones above C, the value of a step's note class.
inline constexpr const char* sharpNoteNames[12] { "C",  "C#", "D",  "D#", "E",  "F",
                                                  "F#", "G",  "G#", "A",  "A#", "B" };
inline constexpr const char* flatNoteNames[12] { "C",  "Db", "D",  "Eb", "E",  "F",
                                                 "Gb", "G",  "Ab", "A",  "Bb", "B" };
