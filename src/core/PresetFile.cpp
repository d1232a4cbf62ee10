#include "core/PresetFile.h"

#include "core/CheckedFileWrite.h"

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
    return replaceFileContent(file, data.getData(), data.getSize());
}

bool hasPresetExtension(const juce::String& fileName)
{
    return fileName.endsWithIgnoreCase(extension);
}

juce::String nameWithoutExtension(const juce::String& fileName)
{
    return fileName.containsChar('.') ? fileName.upToLastOccurrenceOf(".", false, false) : fileName;
}

juce::File withPresetExtension(const juce::File& file)
{
    const auto name = file.getFileName();
    if (hasPresetExtension(name))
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
