#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The user's own presets ("Custom Presets"): the preset files directly inside one folder. It
// decides which files are listed and under what name, which file a typed name stands for, and
// reads, writes, renames and deletes them; it never touches a file outside its folder. It reads
// the folder afresh at each call and keeps nothing. Synchronous file access: message thread.
//
// A listed name and the file a typed name stands for are not always one: "Bass, dark" is listed
// from its own file, but typed it stands for "Bass dark" (file names drop the comma). So a listed
// preset is always reached through its file, and a typed name only chooses where to write.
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

    // The regular files (or links to one) directly inside the folder whose names end in
    // ".quarvopreset" in any letter case, sorted by name in code-point order, equal names by file
    // name; a file whose name is only the extension, a pipe, a socket or a device is left out,
    // found so without opening it. Empty when the folder is missing or unreadable.
    std::vector<Entry> list() const;

    // The file a typed name stands for: the legal file name of the name (juce::File's
    // createLegalFileName, at most 128 characters) with the extension, inside the folder, cut
    // between two characters where needed so that the file name fits in 255 bytes. None when the
    // legal name is empty; such a name counts as no name at all.
    std::optional<juce::File> fileFor(const juce::String& name) const;

    // The content of a listed preset's file, when it is one of the folder's regular files and can
    // be read; never waits on a pipe or a device.
    std::optional<juce::MemoryBlock> readListed(const juce::File& listedFile) const;

    // The content of the file a typed name stands for, when it exists and can be read.
    std::optional<juce::MemoryBlock> read(const juce::String& name) const;

    // Writes a state as the preset of this name, replacing one with the same file name. Returns
    // the file written; none when nothing was written (any existing preset then keeps its content).
    std::optional<juce::File> save(const juce::String& name, const juce::MemoryBlock& state) const;

    // Moves a listed preset's file to the file for the new name, replacing another preset there.
    // A new name equal to the listed name, or standing for the listed file itself, leaves the
    // file untouched and counts as done. False when nothing moved.
    bool rename(const juce::File& listedFile, const juce::String& newName) const;

    // Deletes a listed preset's file. False when it is not one of the folder's files or stays.
    bool remove(const juce::File& listedFile) const;

private:
    static juce::String listedNameOf(const juce::File& file);
    bool isOwnFile(const juce::File& file) const;

    juce::File folder;
};
