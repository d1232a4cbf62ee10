#include "core/PresetFile.h"

namespace PresetFile
{
std::optional<juce::MemoryBlock> read(const juce::File& file)
{
    juce::FileInputStream in(file);
    if (!in.openedOk())
        return std::nullopt;

    // One byte past the cap tells a file that is too large from one that just fits.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock(data, static_cast<ssize_t>(maxBytes + 1));
    if (in.getStatus().failed() || static_cast<juce::int64>(data.getSize()) > maxBytes)
        return std::nullopt;
    return data;
}

bool write(const juce::File& file, const juce::MemoryBlock& data)
{
    // The framework's fallback for a failed move would delete an empty folder in the target's place.
    const auto folder = file.getParentDirectory();
    if (file == juce::File() || !folder.isDirectory() || file.isDirectory())
        return false;

    // Named so that no preset list shows it, should it ever be left behind.
    const auto temporary = folder.getNonexistentChildFile(
        "." + nameWithoutExtension(file.getFileName()) + "-saving", ".tmp", false);

    bool written = false;
    {
        juce::FileOutputStream out(temporary);
        if (out.openedOk())
        {
            written = out.write(data.getData(), data.getSize());
            out.flush();
            written = written && out.getStatus().wasOk();
        }
    }
    // A short write leaves the status clean: the size on disk tells.
    written = written && temporary.getSize() == static_cast<juce::int64>(data.getSize());

    if (written && temporary.replaceFileIn(file))
        return true;
    temporary.deleteFile();
    return false;
}

juce::String nameWithoutExtension(const juce::String& fileName)
{
    return fileName.containsChar('.') ? fileName.upToLastOccurrenceOf(".", false, false) : fileName;
}

juce::File withPresetExtension(const juce::File& file)
{
    const auto name = file.getFileName();
    if (name.endsWithIgnoreCase(extension))
        return file;
    return childOf(file.getParentDirectory(), nameWithoutExtension(name) + extension);
}

juce::File childOf(const juce::File& folder, const juce::String& fileName)
{
    if (fileName.isEmpty() || fileName.containsChar(juce::File::getSeparatorChar()))
        return {};
    const juce::File child(folder.getFullPathName() + juce::File::getSeparatorString() + fileName);
    return child.getParentDirectory() == folder ? child : juce::File();
}
} // namespace PresetFile
