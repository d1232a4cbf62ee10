#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The user's own presets ("Custom Presets"): the preset files directly inside one folder. It
// decides which files are listed and under what name, which file a typed name stands for, and
// writes, renames and deletes them; it never touches a file outside its folder. It reads the
// folder afresh at each call and keeps nothing. Synchronous file access: message thread.
class PresetLibrary
{
public:
    // One listed preset: its name (the file name without the extension) and its file.
    struct Entry
    {
        juce::String name;
        juce::File file;
    };

    explicit PresetLibrary(juce::File presetFolder);

    // The files directly inside the folder whose names match "*.quarvopreset", sorted by name in
    // code-point order (equal names both kept); a file whose name is only the extension is left
    // out. Empty when the folder is missing or unreadable.
    std::vector<Entry> list() const;

    // The file a typed name stands for: the legal file name of the name (juce::File's
    // createLegalFileName) with the extension, inside the folder. None when the legal name is
    // empty; such a name counts as no name at all.
    std::optional<juce::File> fileFor(const juce::String& name) const;

    // The content of the preset of this name, when its file exists, is a file and can be read.
    std::optional<juce::MemoryBlock> read(const juce::String& name) const;

    // Writes a state as the preset of this name, replacing one with the same file name. False
    // when nothing was written (any existing preset then keeps its content).
    bool save(const juce::String& name, const juce::MemoryBlock& state) const;

    // Moves a listed preset's file to the file for the new name, replacing another preset there.
    // The same file counts as done without touching it. False when nothing moved.
    bool rename(const juce::File& listedFile, const juce::String& newName) const;

    // Deletes a listed preset's file. False when it is not one of the folder's files or stays.
    bool remove(const juce::File& listedFile) const;

private:
    bool isOwnFile(const juce::File& file) const;

    juce::File folder;
};
