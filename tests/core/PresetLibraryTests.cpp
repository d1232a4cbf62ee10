#include "core/ParamIDs.h"
#include "core/PluginProcessor.h"
#include "core/PresetFile.h"
#include "core/PresetLibrary.h"
#include "support/FileSizeLimit.h"
#include "support/JuceTestEnvironment.h"
#include "support/ProcessorHelpers.h"
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace testing_support;

namespace
{
juce::MemoryBlock bytes(const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// A fresh folder of presets (and a sibling folder outside it) for each test.
class PresetFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root.createDirectory();
        folder.createDirectory();
        outside.createDirectory();
    }

    void TearDown() override { root.deleteRecursively(); }

    juce::File put(const juce::String& fileName, const juce::String& content) const
    {
        const auto file = folder.getChildFile(fileName);
        EXPECT_TRUE(file.replaceWithText(content));
        return file;
    }

    std::vector<juce::String> listedNames() const
    {
        std::vector<juce::String> names;
        for (const auto& entry : library.list())
            names.push_back(entry.name);
        return names;
    }

    std::set<juce::String> filesInFolder() const
    {
        std::set<juce::String> names;
        for (const auto& file : folder.findChildFiles(juce::File::findFilesAndDirectories, false))
            names.insert(file.getFileName());
        return names;
    }

    const juce::File root = juce::File::createTempFile("zelkor-presets");
    const juce::File folder = root.getChildFile("CustomPresets");
    const juce::File outside = root.getChildFile("Elsewhere");
    const PresetLibrary library { folder };
};

} // namespace

TEST_F(PresetFolder, ANameStandsForItsLegalFileNameInsideTheFolder)
{
    const std::pair<const char*, juce::String> cases[] {
        { "Night Drive", "Night Drive.quarvopreset" },
        { "A/B", "AB.quarvopreset" },
        { "a.b", "a.b.quarvopreset" },
        { "a#b", "ab.quarvopreset" },
        { "~", "~.quarvopreset" }, // read as the home folder by a plain child lookup
        { "~root", "~root.quarvopreset" },
        { "~/x", "~x.quarvopreset" },
        { "..", "...quarvopreset" },
        { "../x", "..x.quarvopreset" },
        { " spaced ", " spaced .quarvopreset" },
    };
    for (const auto& [name, fileName] : cases)
    {
        SCOPED_TRACE(name);
        const auto file = library.fileFor(name);
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->getParentDirectory(), folder);
        EXPECT_EQ(file->getFileName(), fileName);
    }

    const auto longName = library.fileFor(juce::String::repeatedString("x", 200));
    ASSERT_TRUE(longName.has_value());
    EXPECT_EQ(longName->getFileName(), juce::String::repeatedString("x", 128) + ".quarvopreset");

    // A name with nothing legal in it is no name.
    for (const auto* name : { "", "###", "/", "\\\\", "<>:?*" })
        EXPECT_FALSE(library.fileFor(name).has_value()) << name;
}

TEST_F(PresetFolder, ListsTheFolderOwnPresetFilesByNameInCodePointOrder)
{
    for (const auto* name : { "bass", "Acid", "Zap", "a.b", "a#b", "\xc3\x89mile" })
        put(juce::String::fromUTF8(name) + ".quarvopreset", "x");
    // The extension in any letter case; equal names in file-name order.
    put("Loud.quarvopreset", "x");
    put("Loud.QUARVOPRESET", "x");
    put("Mixed.QuarvoPreset", "x");
    put("bass.txt", "x");
    put("notes.quarvopreset.bak", "x");
    put(".quarvopreset", "x"); // no name
    put(".QUARVOPRESET", "x");
    folder.getChildFile("Folder.quarvopreset").createDirectory();
    folder.getChildFile("Inner").createDirectory();
    folder.getChildFile("Inner").getChildFile("Deep.quarvopreset").replaceWithText("x");

    const std::vector<std::pair<juce::String, juce::String>> expected {
        { "Acid", "Acid.quarvopreset" },
        { "Loud", "Loud.QUARVOPRESET" },
        { "Loud", "Loud.quarvopreset" },
        { "Mixed", "Mixed.QuarvoPreset" },
        { "Zap", "Zap.quarvopreset" },
        { "a#b", "a#b.quarvopreset" },
        { "a.b", "a.b.quarvopreset" },
        { "bass", "bass.quarvopreset" },
        { juce::String::fromUTF8("\xc3\x89mile"), juce::String::fromUTF8("\xc3\x89mile.quarvopreset") },
    };
    std::vector<std::pair<juce::String, juce::String>> listed;
    for (const auto& entry : library.list())
    {
        EXPECT_EQ(entry.file.getParentDirectory(), folder);
        listed.emplace_back(entry.name, entry.file.getFileName());
    }
    EXPECT_EQ(listed, expected);

    EXPECT_TRUE(PresetLibrary(root.getChildFile("missing")).list().empty());
}

// What else a user's folder may hold under a preset's name: the list takes regular files (and
// links to one) only, found so without opening anything, and reading any of the others neither
// waits nor loads anything. A pipe's open would wait for a writer for good.
TEST_F(PresetFolder, ListsAndReadsRegularFilesOnly)
{
    const auto acid = put("Acid.quarvopreset", "acid");
    const auto link = [this](const juce::File& target, const char* name) {
        const auto file = folder.getChildFile(name);
        EXPECT_TRUE(target.createSymbolicLink(file, false)) << name;
        return file;
    };
    const auto linked = link(acid, "Linked.quarvopreset");
    const NamedPipe pipe(folder.getChildFile("0 pipe.quarvopreset"));
    const BoundSocket socket(folder.getChildFile("Socket.quarvopreset"));
    ASSERT_TRUE(pipe.exists());
    ASSERT_TRUE(socket.exists());
    const juce::File others[] {
        pipe.file,
        socket.file,
        link(pipe.file, "Piped.quarvopreset"),
        link(juce::File("/dev/null"), "Null.quarvopreset"),
        link(juce::File("/dev/zero"), "Zero.quarvopreset"),
        link(outside, "Elsewhere.quarvopreset"),
        link(folder.getChildFile("Gone"), "Dangling.quarvopreset"),
    };

    EXPECT_EQ(listedNames(), (std::vector<juce::String> { "Acid", "Linked" }));
    EXPECT_EQ(library.readListed(linked), bytes("acid"));
    for (const auto& other : others)
    {
        EXPECT_FALSE(library.readListed(other).has_value()) << other.getFileName();
        EXPECT_FALSE(PresetFile::read(other).has_value()) << other.getFileName();
    }
    EXPECT_FALSE(pipe.wasOpened());
}

TEST_F(PresetFolder, SavesReadsAndReplacesWholeFiles)
{
    ASSERT_TRUE(library.save("Night Drive", bytes("first")));
    EXPECT_EQ(folder.getChildFile("Night Drive.quarvopreset").loadFileAsString(), "first");
    ASSERT_TRUE(library.save("Night Drive", bytes("second, longer")));
    EXPECT_EQ(library.read("Night Drive"), bytes("second, longer"));
    EXPECT_EQ(filesInFolder(), std::set<juce::String> { "Night Drive.quarvopreset" })
        << "nothing left behind";

    // Names that a plain child lookup would send elsewhere stay in the folder.
    for (const auto* name : { "~", "~root", "~/x", ".." })
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(library.save(name, bytes(name)));
        EXPECT_EQ(library.read(name), bytes(name));
    }
    EXPECT_EQ(filesInFolder().size(), 5u);

    // The file written is the one the name stands for.
    EXPECT_EQ(library.save("A/B", bytes("ab")), folder.getChildFile("AB.quarvopreset"));
    EXPECT_EQ(filesInFolder().size(), 6u);
    folder.getChildFile("AB.quarvopreset").deleteFile();

    EXPECT_FALSE(library.save("###", bytes("x")));
    EXPECT_FALSE(library.read("###").has_value());
    EXPECT_FALSE(library.read("Missing").has_value());
    EXPECT_EQ(filesInFolder().size(), 5u);
}

// A file name holds at most 255 bytes: a name whose legal form (at most 128 characters) takes
// more is cut between two characters so that it fits with the extension, and saves, reads,
// lists and renames under that name. The extension takes 13 bytes, which leaves 242.
TEST_F(PresetFolder, ANameThatAFileNameCannotHoldIsCutToFitAndSaves)
{
    const auto repeated = [](const char* utf8, int times) {
        return juce::String::repeatedString(juce::String::fromUTF8(utf8), times);
    };
    const auto cjk = "\xE4\xBD\x8E";       // 3 bytes
    const auto emoji = "\xF0\x9F\x8E\xB8"; // 4 bytes
    const struct
    {
        const char* what;
        juce::String name;
        juce::String savedAs; // the listed name
    } cases[] {
        { "200 CJK characters: 128 kept by the legal name, then 80 by the bytes", repeated(cjk, 200),
          repeated(cjk, 80) },
        { "emoji only", repeated(emoji, 100), repeated(emoji, 60) },
        { "exactly 255 bytes with the extension", "ab" + repeated(cjk, 80), "ab" + repeated(cjk, 80) },
        { "the limit inside a four-byte character", "abc" + repeated(emoji, 60),
          "abc" + repeated(emoji, 59) },
        { "200 ASCII characters: the legal name's 128", juce::String::repeatedString("x", 200),
          juce::String::repeatedString("x", 128) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto file = library.fileFor(c.name);
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->getFileName(), c.savedAs + ".quarvopreset");
        EXPECT_LE(file->getFileName().getNumBytesAsUTF8(), 255u);

        const auto state = bytes(c.what);
        EXPECT_EQ(library.save(c.name, state), file);
        EXPECT_EQ(library.read(c.name), state);
        const auto listed = library.list();
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].name, c.savedAs);

        // Renamed to a name of the same kind: the file moves to that name's cut.
        const auto otherName = "z" + c.name;
        ASSERT_TRUE(library.rename(listed[0].file, otherName));
        EXPECT_EQ(library.read(otherName), state);
        EXPECT_EQ(filesInFolder(), std::set<juce::String> { library.fileFor(otherName)->getFileName() })
            << "nothing left behind";
        ASSERT_TRUE(library.remove(*library.fileFor(otherName)));
    }
}

TEST_F(PresetFolder, AFailedWriteLeavesTheExistingPresetAsItWas)
{
    QuarvoAudioProcessor processor;
    const auto state = saveState(processor);
    ASSERT_GT(state.getSize(), 4096u);
    put("Keep.quarvopreset", "the preset before");

    {
        const FileSizeLimit limit(1024); // the write stops after 1 kB
        EXPECT_FALSE(library.save("Keep", state));
    }
    EXPECT_EQ(folder.getChildFile("Keep.quarvopreset").loadFileAsString(), "the preset before");
    EXPECT_EQ(filesInFolder(), std::set<juce::String> { "Keep.quarvopreset" });

    // A folder in the target's place, or no folder at all, fails the same way.
    folder.getChildFile("Dir.quarvopreset").createDirectory();
    EXPECT_FALSE(library.save("Dir", state));
    EXPECT_TRUE(folder.getChildFile("Dir.quarvopreset").isDirectory());
    EXPECT_FALSE(PresetLibrary(root.getChildFile("missing")).save("Keep", state));
}

TEST_F(PresetFolder, ReadsNoFileLargerThan4MB)
{
    const auto atLimit = put("AtLimit.quarvopreset", juce::String::repeatedString("x", 4 * 1024 * 1024));
    const auto above = put("Above.quarvopreset", juce::String::repeatedString("x", 4 * 1024 * 1024 + 1));

    const auto read = PresetFile::read(atLimit);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->getSize(), 4u * 1024 * 1024);
    EXPECT_FALSE(PresetFile::read(above).has_value());
    EXPECT_FALSE(library.read("Above").has_value());

    EXPECT_FALSE(PresetFile::read(folder).has_value()) << "a folder";
    EXPECT_FALSE(PresetFile::read(folder.getChildFile("missing")).has_value());
    ASSERT_TRUE(PresetFile::read(put("Empty.quarvopreset", {})).has_value());
}

// A listed file is read itself, even where its name, typed, stands for another file.
TEST_F(PresetFolder, ReadsTheListedFileItself)
{
    const auto hashed = put("a#b.quarvopreset", "hashed");
    put("ab.quarvopreset", "plain");
    const auto loud = put("Loud.QUARVOPRESET", "loud");
    const auto stranger = outside.getChildFile("Stranger.quarvopreset");
    stranger.replaceWithText("not ours");

    EXPECT_EQ(library.readListed(hashed), bytes("hashed"));
    EXPECT_EQ(library.read("a#b"), bytes("plain")) << "the file the typed name stands for";
    EXPECT_EQ(library.readListed(loud), bytes("loud"));
    EXPECT_FALSE(library.read("Loud").has_value());
    EXPECT_FALSE(library.readListed(stranger).has_value()) << "not one of the folder's files";
    EXPECT_FALSE(library.readListed(folder.getChildFile("Gone.quarvopreset")).has_value());
    EXPECT_FALSE(library.readListed({}).has_value());
}

// A new name equal to the listed one, or standing for the listed file itself, moves nothing,
// where a rename by the typed name would move the file or replace another preset.
TEST_F(PresetFolder, RenameToTheListedNameOrFileTouchesNoFile)
{
    const juce::Time old(2001, 0, 1, 0, 0);
    const std::pair<const char*, const char*> cases[] {
        { "Bass, dark.quarvopreset", "Bass, dark" }, // not onto "Bass dark"
        { "a#b.quarvopreset", "a#b" },               // not onto "ab"
        { "Loud.QUARVOPRESET", "Loud" },             // not to "Loud.quarvopreset"
        { "ab.quarvopreset", "a#b" },                // "a#b" stands for this very file
        { "Acid.quarvopreset", "Acid" },
    };
    for (const auto& [fileName, newName] : cases)
        put(fileName, fileName);
    put("Bass dark.quarvopreset", "Bass dark.quarvopreset");
    const auto before = filesInFolder();

    for (const auto& [fileName, newName] : cases)
    {
        SCOPED_TRACE(fileName);
        const auto listed = folder.getChildFile(fileName);
        listed.setLastModificationTime(old);
        EXPECT_TRUE(library.rename(listed, newName));
        EXPECT_EQ(listed.getLastModificationTime(), old);
        EXPECT_EQ(filesInFolder(), before);
        for (const auto& name : before)
            EXPECT_EQ(folder.getChildFile(name).loadFileAsString(), name);
    }
}

TEST_F(PresetFolder, RenameMovesTheListedFileItself)
{
    const auto zap = put("Zap.quarvopreset", "zap");
    put("Acid.quarvopreset", "old acid");
    const auto hashed = put("a#b.quarvopreset", "hashed");
    put("ab.quarvopreset", "plain");

    // Over another preset: it is replaced.
    ASSERT_TRUE(library.rename(zap, "Acid"));
    EXPECT_FALSE(zap.exists());
    EXPECT_EQ(library.read("Acid"), bytes("zap"));

    // The listed "a#b" moves; "ab", which the name "a#b" would map to, stays.
    ASSERT_TRUE(library.rename(hashed, "Moved"));
    EXPECT_EQ(library.read("Moved"), bytes("hashed"));
    EXPECT_EQ(library.read("ab"), bytes("plain"));

    // The same file: done, untouched.
    const auto acid = folder.getChildFile("Acid.quarvopreset");
    acid.setLastModificationTime(juce::Time(2001, 0, 1, 0, 0));
    ASSERT_TRUE(library.rename(acid, "Acid"));
    EXPECT_EQ(acid.getLastModificationTime(), juce::Time(2001, 0, 1, 0, 0));

    folder.getChildFile("Dir.quarvopreset").createDirectory();
    const auto before = filesInFolder();
    EXPECT_FALSE(library.rename(acid, "###")) << "no legal name";
    EXPECT_FALSE(library.rename(folder.getChildFile("Gone.quarvopreset"), "New")) << "no source";
    EXPECT_FALSE(library.rename(acid, "Dir")) << "a folder in the way";
    const auto stranger = outside.getChildFile("Stranger.quarvopreset");
    stranger.replaceWithText("not ours");
    EXPECT_FALSE(library.rename(stranger, "Taken")) << "not one of the folder's files";
    EXPECT_TRUE(stranger.existsAsFile());
    EXPECT_EQ(library.read("Acid"), bytes("zap"));
    EXPECT_EQ(filesInFolder(), before);
}

TEST_F(PresetFolder, DeleteRemovesTheListedFileItself)
{
    const auto hashed = put("a#b.quarvopreset", "hashed");
    put("ab.quarvopreset", "plain");
    const auto stranger = outside.getChildFile("Stranger.quarvopreset");
    stranger.replaceWithText("not ours");

    EXPECT_TRUE(library.remove(hashed));
    EXPECT_FALSE(hashed.exists());
    EXPECT_EQ(library.read("ab"), bytes("plain"));

    EXPECT_FALSE(library.remove(hashed)) << "already gone";
    EXPECT_FALSE(library.remove(stranger));
    EXPECT_TRUE(stranger.existsAsFile());
}

TEST(PresetFileNames, SaveAnywhereGivesTheFileThePresetExtension)
{
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("Some Folder");
    const std::pair<const char*, const char*> cases[] {
        { "bass.txt", "bass.quarvopreset" },          { "bass", "bass.quarvopreset" },
        { "BASS.QUARVOPRESET", "BASS.QUARVOPRESET" }, { "a.b.c", "a.b.quarvopreset" },
        { "~bass.txt", "~bass.quarvopreset" },        { ".hidden", ".quarvopreset" },
    };
    for (const auto& [chosen, written] : cases)
    {
        // Joined by hand: a child lookup would read "~bass.txt" as a path of its own.
        const auto file =
            PresetFile::withPresetExtension(juce::File(folder.getFullPathName() + "/" + chosen));
        EXPECT_EQ(file.getParentDirectory(), folder) << chosen;
        EXPECT_EQ(file.getFileName(), written) << chosen;
    }

    // A chosen name of 247 bytes would take 256 with the extension: it loses its last character.
    const auto cjk = juce::String::fromUTF8("\xE4\xBD\x8E");
    const auto file =
        PresetFile::withPresetExtension(folder.getChildFile(juce::String::repeatedString(cjk, 81) + ".txt"));
    EXPECT_EQ(file.getFileName(), juce::String::repeatedString(cjk, 80) + ".quarvopreset");
}

// A preset is the processor's whole state: another instance that loads it holds the same values.
TEST_F(PresetFolder, APresetSavedByOneProcessorLoadsIdenticallyInAnother)
{
    QuarvoAudioProcessor first;
    first.setParamNormalized(ParamIDs::tune, -7.5f);
    first.setParamNormalized(ParamIDs::waveform, 2.0f);
    first.setParamNormalized(ParamIdBuilder::step(3, "_gate"), 1.0f);
    first.setParamNormalized(ParamIdBuilder::lfoPoint(1, 4, "_y"), -0.25f);
    first.setParamNormalized(ParamIdBuilder::modRouteTarget(1), 5.0f);
    first.setParamNormalized(ParamIDs::osc2Locked, 1.0f);
    ASSERT_TRUE(library.save("Shared", saveState(first)));

    QuarvoAudioProcessor second;
    const auto preset = library.read("Shared");
    ASSERT_TRUE(preset.has_value());
    restoreState(second, *preset);
    EXPECT_EQ(normalisedValues(second), normalisedValues(first));
    EXPECT_EQ(saveState(second), saveState(first));
    EXPECT_EQ(routingsOf(second).size(), 1u);
}
