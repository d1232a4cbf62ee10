#include "core/CheckedFileWrite.h"

#include "core/FileNameLength.h"

bool replaceFileContent(const juce::File& file, const void* data, size_t size)
{
    // The framework's fallback for a failed move would delete an empty folder in the target's place.
    const auto folder = file.getParentDirectory();
    if (file == juce::File() || !folder.isDirectory() || file.isDirectory())
        return false;

    // Hidden, and named so that no list of the folder's files shows it should it ever be left behind;
    // no longer than a file name may be, with room for the number that keeps it apart from another.
    const juce::String suffix = ".tmp";
    constexpr size_t roomForANumber = 12;
    const auto prefix = FileNameLength::fitted("." + file.getFileName(), "-saving",
                                               roomForANumber + suffix.getNumBytesAsUTF8());
    const auto temporary = folder.getNonexistentChildFile(prefix, suffix, false);

    bool written = false;
    {
        juce::FileOutputStream out(temporary);
        if (out.openedOk())
        {
            written = out.write(data, size);
            out.flush();
            written = written && out.getStatus().wasOk();
        }
    }
    written = written && temporary.getSize() == static_cast<juce::int64>(size);

    if (written && temporary.replaceFileIn(file))
        return true;
    temporary.deleteFile();
    return false;
}
