#pragma once

#include <juce_core/juce_core.h>

// Replaces a file's whole content so that a failed write never leaves a truncated file: the data
// goes into a temporary file beside it, which is checked (stream status and size on disk, since a
// short write leaves the status clean) and then moved over the file in one step. On failure the
// temporary file is removed and an existing file keeps its content. A folder in the file's place
// is left alone. Returns whether the file now holds the data. Synchronous file access.
bool replaceFileContent(const juce::File& file, const void* data, size_t size);
