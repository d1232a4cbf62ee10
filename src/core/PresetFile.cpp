/*
 * Reads, checked writes and name handling for preset files: reads go to RegularFile under the
 * maxBytes cap, and withPresetExtension builds its result through childOf, so a derived file stays
 * directly inside its folder.
 */
#include "core/PresetFile.h"

#include "core/CheckedFileWrite.h"
#include "core/FileNameLength.h"
#include "core/RegularFile.h"

namespace PresetFile
{
std::optional<juce::MemoryBlock> read(const juce::File& file)
{
    return RegularFile::read(file, maxBytes);
}

bool write(const juce::File& file, const juce::MemoryBlock& data)
{
    return replaceFileContent(file, data.getData(), data.getSize());
}

bool hasPresetExtension(const juce::String& fileName)
{
    return fileName.endsWithIgnoreCase(extension);
}

juce::String nameWithoutExtension(const juce::String& fileName)
{
    // Cuts at the last dot only: "Bass.dark.quarvopreset" gives "Bass.dark", and "Bass" stays
    // "Bass".
    return fileName.containsChar('.') ? fileName.upToLastOccurrenceOf(".", false, false) : fileName;
}

juce::File withPresetExtension(const juce::File& file)
{
    const auto name = file.getFileName();
    if (hasPresetExtension(name))
        return file;
    return childOf(file.getParentDirectory(), FileNameLength::fitted(nameWithoutExtension(name), extension));
}

juce::File childOf(const juce::File& folder, const juce::String& fileName)
{
    if (fileName.isEmpty() || fileName.containsChar(juce::File::getSeparatorChar()))
        return {};
    const juce::File child(folder.getFullPathName() + juce::File::getSeparatorString() + fileName);
    // A joined path whose parent is not the folder itself gives juce::File() instead.
    return child.getParentDirectory() == folder ? child : juce::File();
}
} // namespace PresetFile
