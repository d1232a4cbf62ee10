#pragma once

#include "core/NoteNames.h"

#include <algorithm>
#include <cmath>

// The name a step column shows under its note fader: the fader's value rounded (halves away from
// zero) and kept to a pitch class, named with sharps or, while "useFlats" is on, with flats.
inline const char* stepNoteName(double faderValue, bool useFlats)
{
    const auto pitchClass = static_cast<int>(std::clamp(std::lround(faderValue), 0L, 11L));
    return useFlats ? flatNoteNames[pitchClass] : sharpNoteNames[pitchClass];
}
