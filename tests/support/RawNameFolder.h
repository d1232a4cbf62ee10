#pragma once

// A temporary folder whose files are made and removed under the raw bytes of their names, which
// need not be UTF-8: juce::File cannot spell such a name, and the framework's own folder walk
// (deleteRecursively, findChildFiles) decodes the names it finds unchecked.

#include <juce_core/juce_core.h>

#include <cstdio>
#include <filesystem>
#include <string>

class RawNameFolder
{
public:
    RawNameFolder()
        : folder(juce::File::createTempFile("zelkor-names"))
    {
        folder.createDirectory();
    }
    ~RawNameFolder() { std::filesystem::remove_all(path()); }
    RawNameFolder(const RawNameFolder&) = delete;
    RawNameFolder& operator=(const RawNameFolder&) = delete;

    // Writes a file of this name with this content; false when it cannot.
    bool write(const std::string& name, const juce::MemoryBlock& content) const
    {
        std::FILE* out = std::fopen((path() + "/" + name).c_str(), "wb");
        if (out == nullptr)
            return false;
        const auto written =
            content.isEmpty() ? size_t { 0 } : std::fwrite(content.getData(), 1, content.getSize(), out);
        return std::fclose(out) == 0 && written == content.getSize();
    }

    // Removes every file, keeping the folder.
    void clear() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(path()))
            std::filesystem::remove_all(entry.path());
    }

    std::string path() const { return folder.getFullPathName().toStdString(); }

    const juce::File folder;
};
