#pragma once

#include "core/Utf8Text.h"

#include <juce_core/juce_core.h>

#include <cstddef>

// How long a file name may be: Linux's file systems refuse a name of more than 255 bytes
// (NAME_MAX), so a longer one fails only when the file is made. Names the plug-in makes from
// text the user typed are fitted to it. Pure; any thread.
namespace FileNameLength
{
inline constexpr size_t maxBytes = 255;

// `base` followed by `ending`, `base` cut between two characters where needed so that the
// whole name takes at most maxBytes, less `reserve` bytes kept free for what may be appended
// later. The ending is kept whole.
inline juce::String fitted(const juce::String& base, const juce::String& ending, size_t reserve = 0)
{
    const size_t kept = ending.getNumBytesAsUTF8() + reserve;
    return Utf8Text::cutToBytes(base, kept < maxBytes ? maxBytes - kept : 0) + ending;
}
} // namespace FileNameLength
