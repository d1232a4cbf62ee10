#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// Files that are plain data on a disk: regular files, or symbolic links to one. A named pipe, a
// socket or a device in a folder of the user's is none, and opening one can wait for good (a
// pipe's open waits for a writer), so these checks never open a file, and the read opens
// without waiting and reads only what it finds to be a regular file once open, in case the path
// changed in between. POSIX; synchronous, on the calling thread.
namespace RegularFile
{
// Whether the path names a regular file, following symbolic links; found without opening it.
bool is(const juce::File& file);

// The regular files (and links to one) directly inside a folder whose names are well-formed
// UTF-8, in no particular order; empty when the folder cannot be read. Told apart by the
// folder's own listing, without opening any entry: only a link, or an entry the listing gives no
// type for, costs a look-up of its own.
std::vector<juce::File> filesIn(const juce::File& folder);

// The file's whole content, when it is a regular file that can be read and holds no more than
// `maxBytes`; none otherwise, and none without waiting when it is anything else.
std::optional<juce::MemoryBlock> read(const juce::File& file, juce::int64 maxBytes);
} // namespace RegularFile
