#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// A preset file: the processor's state blob as the file's whole content, with the extension
// ".quarvopreset". Reads are capped and take regular files only, and writes are checked, so that
// a huge or unreadable file, a pipe or a device loads nothing (and nothing waits on one), and a
// failed write leaves the file it was to replace as it was.
// Synchronous file access: called on the message thread.
namespace PresetFile
{
inline constexpr const char* extension = ".quarvopreset";

// A state is about 30 kB; anything above this is not a preset and is not read.
inline constexpr juce::int64 maxBytes = 4 * 1024 * 1024;

// The file's whole content, when it is a regular file (or a link to one) that can be read and
// holds no more than maxBytes; never waits on a pipe or a device.
std::optional<juce::MemoryBlock> read(const juce::File& file);

// Writes `data` as the file's whole content: into a temporary file beside it, checked (stream
// status and size), then moved over the file in one step. On failure nothing is left behind and
// an existing file keeps its content. Returns whether the file now holds `data`.
bool write(const juce::File& file, const juce::MemoryBlock& data);

// Whether a file name ends in the extension, in any letter case ("Bass.QUARVOPRESET" does).
bool hasPresetExtension(const juce::String& fileName);

// A file name without its last "." and what follows; the whole name when it has no ".". Unlike
// juce::File's, a name that starts with its only "." (".quarvopreset") has an empty base name.
juce::String nameWithoutExtension(const juce::String& fileName);

// The file itself when its name ends in the extension (in any case); else the same folder's
// file whose name loses its last "." and what follows (when it has one) and gains the extension,
// the rest cut between two characters where needed so that the name fits in 255 bytes.
juce::File withPresetExtension(const juce::File& file);

// The folder's file of this name, joined onto the folder's path, so that a name such as "~x"
// stays inside the folder; none (juce::File()) when the name is empty or holds a separator.
juce::File childOf(const juce::File& folder, const juce::String& fileName);
} // namespace PresetFile
