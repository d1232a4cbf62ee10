#include "core/PresetLibrary.h"

#include "core/FileNameLength.h"
#include "core/PresetFile.h"
#include "core/RegularFile.h"

#include <algorithm>

namespace
{
bool inCodePointOrder(const juce::String& a, const juce::String& b)
{
    return a.getCharPointer().compare(b.getCharPointer()) < 0;
}
} // namespace

PresetLibrary::PresetLibrary(juce::File presetFolder)
    : folder(std::move(presetFolder))
{
}

std::vector<PresetLibrary::Entry> PresetLibrary::list() const
{
    // Regular files only: what the framework calls a file is anything but a folder, and
    // choosing a pipe or a device would open it. The extension is matched here, in any letter case.
    std::vector<Entry> entries;
    for (auto& file : RegularFile::filesIn(folder))
    {
        auto name = listedNameOf(file);
        if (PresetFile::hasPresetExtension(file.getFileName()) && name.isNotEmpty())
            entries.push_back({ std::move(name), std::move(file) });
    }
    // Code-point order: every upper-case initial before every lower-case one. Equal names
    // ("Bass.QUARVOPRESET" beside "Bass.quarvopreset") keep one order whatever the folder's.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.name != b.name)
            return inCodePointOrder(a.name, b.name);
        return inCodePointOrder(a.file.getFileName(), b.file.getFileName());
    });
    return entries;
}

std::optional<juce::File> PresetLibrary::fileFor(const juce::String& name) const
{
    const auto legalName = juce::File::createLegalFileName(name);
    if (legalName.isEmpty())
        return std::nullopt;
    // The legal name keeps 128 characters, which in UTF-8 may take far more bytes than a file
    // name holds: 128 CJK characters take 384.
    const auto file = PresetFile::childOf(folder, FileNameLength::fitted(legalName, PresetFile::extension));
    if (file == juce::File())
        return std::nullopt;
    return file;
}

std::optional<juce::MemoryBlock> PresetLibrary::readListed(const juce::File& listedFile) const
{
    if (!isOwnFile(listedFile))
        return std::nullopt;
    return PresetFile::read(listedFile);
}

std::optional<juce::MemoryBlock> PresetLibrary::read(const juce::String& name) const
{
    const auto file = fileFor(name);
    if (!file)
        return std::nullopt;
    return readListed(*file);
}

std::optional<juce::File> PresetLibrary::save(const juce::String& name, const juce::MemoryBlock& state) const
{
    const auto file = fileFor(name);
    if (!file || !PresetFile::write(*file, state))
        return std::nullopt;
    return file;
}

bool PresetLibrary::rename(const juce::File& listedFile, const juce::String& newName) const
{
    if (!isOwnFile(listedFile) || !listedFile.existsAsFile())
        return false;
    // The name as listed maps to another file when file names drop some of its characters.
    if (newName == listedNameOf(listedFile))
        return true;
    const auto target = fileFor(newName);
    if (!target)
        return false;
    if (*target == listedFile)
        return true;
    // One rename over the target: another preset there is replaced, a folder is not.
    return !target->isDirectory() && listedFile.replaceFileIn(*target);
}

bool PresetLibrary::remove(const juce::File& listedFile) const
{
    return isOwnFile(listedFile) && listedFile.existsAsFile() && listedFile.deleteFile();
}

juce::String PresetLibrary::listedNameOf(const juce::File& file)
{
    return PresetFile::nameWithoutExtension(file.getFileName());
}

bool PresetLibrary::isOwnFile(const juce::File& file) const
{
    return file != juce::File() && file.getParentDirectory() == folder;
}
