#pragma once

#include "core/NoteNames.h"

#include <algorithm>
#include <cmath>

// The pitch class a step's note fader shows: its value rounded (halves away from zero), kept
// to 0..11.
inline int stepPitchClass(double faderValue)
{
    return static_cast<int>(std::clamp(std::lround(faderValue), 0L, 11L));
}

// The name a step column shows under its note fader: its pitch class named with sharps or, while
// "useFlats" is on, with flats.
inline const char* stepNoteName(double faderValue, bool useFlats)
{
    const int pitchClass = stepPitchClass(faderValue);
    return useFlats ? flatNoteNames[pitchClass] : sharpNoteNames[pitchClass];
}
