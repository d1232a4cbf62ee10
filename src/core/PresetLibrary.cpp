#include "core/PresetLibrary.h"

#include "core/PresetFile.h"

#include <algorithm>

PresetLibrary::PresetLibrary(juce::File presetFolder)
    : folder(std::move(presetFolder))
{
}

std::vector<PresetLibrary::Entry> PresetLibrary::list() const
{
    std::vector<Entry> entries;
    for (const auto& file :
         folder.findChildFiles(juce::File::findFiles, false, juce::String("*") + PresetFile::extension))
    {
        auto name = PresetFile::nameWithoutExtension(file.getFileName());
        if (name.isNotEmpty())
            entries.push_back({ std::move(name), file });
    }
    // Code-point order: every upper-case initial before every lower-case one.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.name.getCharPointer().compare(b.name.getCharPointer()) < 0;
    });
    return entries;
}

std::optional<juce::File> PresetLibrary::fileFor(const juce::String& name) const
{
    const auto legalName = juce::File::createLegalFileName(name);
    if (legalName.isEmpty())
        return std::nullopt;
    const auto file = PresetFile::childOf(folder, legalName + PresetFile::extension);
    if (file == juce::File())
        return std::nullopt;
    return file;
}

std::optional<juce::MemoryBlock> PresetLibrary::read(const juce::String& name) const
{
    const auto file = fileFor(name);
    if (!file || !file->existsAsFile())
        return std::nullopt;
    return PresetFile::read(*file);
}

bool PresetLibrary::save(const juce::String& name, const juce::MemoryBlock& state) const
{
    const auto file = fileFor(name);
    return file && PresetFile::write(*file, state);
}

bool PresetLibrary::rename(const juce::File& listedFile, const juce::String& newName) const
{
    const auto target = fileFor(newName);
    if (!target || !isOwnFile(listedFile) || !listedFile.existsAsFile())
        return false;
    if (listedFile == *target)
        return true;
    // One rename over the target: another preset there is replaced, a folder is not.
    return !target->isDirectory() && listedFile.replaceFileIn(*target);
}

bool PresetLibrary::remove(const juce::File& listedFile) const
{
    return isOwnFile(listedFile) && listedFile.existsAsFile() && listedFile.deleteFile();
}

bool PresetLibrary::isOwnFile(const juce::File& file) const
{
    return file != juce::File() && file.getParentDirectory() == folder;
}
