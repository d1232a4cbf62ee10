// Custom presets whose file names differ from what a typed name maps to: names with characters
// that legal file names drop ("Bass, dark", "A/B", "a#b"), names longer than a file name may be,
// and extensions written in capitals. Each case acts through the window's own functions on a
// folder of preset files, then checks the bytes of every file in the folder and, once the
// messages that follow have run, the sound in force.
#include "PresetWindowFixture.h"

#include "core/ParamIDs.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using testing_support::normalisedValues;
using testing_support::restoreState;

namespace
{
// A file in the custom-presets folder and the tune of the state it holds.
struct TunedFile
{
    juce::String fileName;
    float tune;
};

enum class Action
{
    choose,
    rename,
    remove,
    saveAs
};

struct NameCase
{
    const char* name; // the test's name
    std::vector<TunedFile> before;
    Action action;
    // The listed file acted on (choose, rename, delete), by its file name.
    juce::String listedFile;
    // Typed into the name prompt (rename, save as); for a rename, none leaves the prompt as it
    // opened and presses OK.
    juce::String answer;
    std::vector<TunedFile> after; // every file in the folder afterwards
    juce::String selectedFile;    // the listed file of the selected item afterwards
    float tuneInForce;            // the sound in force afterwards is the state with this tune
};

// Failures name the case, not its bytes.
void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.name;
}

// The tune of the sound in force before the action (loaded by nothing in the folder), and of
// the sound that "Save As" saves.
constexpr float tuneBefore = 0.5f;
constexpr float tuneSaved = 7.0f;

const juce::String ext = ".quarvopreset";
// Over the 128 characters a legal file name keeps: typed, and the file it maps to.
const juce::String longName = "Long " + juce::String::repeatedString("x", 140);
const juce::String longLegalName = longName.substring(0, 128);

// Names that take more bytes than a file name holds (255, of which the extension takes 13): cut
// between two characters so that the file name fits, and listed as cut.
juce::String repeated(const char* utf8, int times)
{
    return juce::String::repeatedString(juce::String::fromUTF8(utf8), times);
}
const char* const cjk = "\xE4\xBD\x8E";                    // 3 bytes
const char* const emoji = "\xF0\x9F\x8E\xB8";              // 4 bytes
const juce::String fitsExactly = "ab" + repeated(cjk, 80); // 242 bytes, 255 with the extension

const std::vector<TunedFile> bassPair { { "Bass, dark" + ext, 1 }, { "Bass dark" + ext, 2 } };
const std::vector<TunedFile> hashPair { { "808" + ext, 3 }, { "a#b" + ext, 1 }, { "ab" + ext, 2 } };
const std::vector<TunedFile> longFile { { "808" + ext, 3 }, { longName + ext, 1 } };
const std::vector<TunedFile> loudFile { { "808" + ext, 3 }, { "Loud.QUARVOPRESET", 1 } };
const std::vector<TunedFile> only808 { { "808" + ext, 3 } };

// clang-format off
const NameCase nameCases[] {
    // "Bass dark" sorts first, so choosing "Bass, dark" is a change.
    { "ChooseTheCommaName", bassPair, Action::choose, "Bass, dark" + ext, {},
      bassPair, "Bass, dark" + ext, 1 },
    { "RenameTheCommaNameUnchanged", bassPair, Action::rename, "Bass, dark" + ext, {},
      bassPair, "Bass, dark" + ext, 1 },
    // The remembered name is gone, so the first item is selected and loaded.
    { "RenameTheCommaNameToANewName", bassPair, Action::rename, "Bass, dark" + ext, "Deep",
      { { "Bass dark" + ext, 2 }, { "Deep" + ext, 1 } }, "Bass dark" + ext, 2 },
    { "DeleteTheCommaName", bassPair, Action::remove, "Bass, dark" + ext, {},
      { { "Bass dark" + ext, 2 } }, "Bass dark" + ext, 2 },
    // Saved under its legal name, replacing the preset of that file name.
    { "SaveAsTheCommaName", bassPair, Action::saveAs, {}, "Bass, dark",
      { { "Bass, dark" + ext, 1 }, { "Bass dark" + ext, tuneSaved } }, "Bass dark" + ext, tuneSaved },
    { "SaveAsANewCommaName", only808, Action::saveAs, {}, "Lead, bright",
      { { "808" + ext, 3 }, { "Lead bright" + ext, tuneSaved } }, "Lead bright" + ext, tuneSaved },
    { "SaveAsASlashName", only808, Action::saveAs, {}, "A/B",
      { { "808" + ext, 3 }, { "AB" + ext, tuneSaved } }, "AB" + ext, tuneSaved },

    { "ChooseTheHashName", hashPair, Action::choose, "a#b" + ext, {}, hashPair, "a#b" + ext, 1 },
    { "RenameTheHashNameUnchanged", hashPair, Action::rename, "a#b" + ext, {},
      hashPair, "a#b" + ext, 1 },
    // "a#b" stands for the file "ab": the listed file itself, so nothing moves.
    { "RenameToANameForTheSameFile", hashPair, Action::rename, "ab" + ext, "a#b",
      hashPair, "ab" + ext, 2 },
    { "DeleteTheHashName", hashPair, Action::remove, "a#b" + ext, {},
      { { "808" + ext, 3 }, { "ab" + ext, 2 } }, "808" + ext, 3 },
    { "SaveAsTheHashName", hashPair, Action::saveAs, {}, "a#b",
      { { "808" + ext, 3 }, { "a#b" + ext, 1 }, { "ab" + ext, tuneSaved } }, "ab" + ext, tuneSaved },

    { "ChooseALongName", longFile, Action::choose, longName + ext, {}, longFile, longName + ext, 1 },
    { "RenameALongNameUnchanged", longFile, Action::rename, longName + ext, {},
      longFile, longName + ext, 1 },
    { "SaveAsALongName", only808, Action::saveAs, {}, longName,
      { { "808" + ext, 3 }, { longLegalName + ext, tuneSaved } }, longLegalName + ext, tuneSaved },

    { "SaveAs200CjkCharacters", only808, Action::saveAs, {}, repeated(cjk, 200),
      { { "808" + ext, 3 }, { repeated(cjk, 80) + ext, tuneSaved } }, repeated(cjk, 80) + ext, tuneSaved },
    { "SaveAsEmoji", only808, Action::saveAs, {}, repeated(emoji, 100),
      { { "808" + ext, 3 }, { repeated(emoji, 60) + ext, tuneSaved } }, repeated(emoji, 60) + ext, tuneSaved },
    { "SaveAsANameOfExactly255BytesWithTheExtension", only808, Action::saveAs, {}, fitsExactly,
      { { "808" + ext, 3 }, { fitsExactly + ext, tuneSaved } }, fitsExactly + ext, tuneSaved },
    { "SaveAsWithTheLimitInsideAFourByteCharacter", only808, Action::saveAs, {}, "abc" + repeated(emoji, 60),
      { { "808" + ext, 3 }, { "abc" + repeated(emoji, 59) + ext, tuneSaved } },
      "abc" + repeated(emoji, 59) + ext, tuneSaved },
    // The remembered name is gone, so the first item is selected and loaded.
    { "RenameTo200CjkCharacters", loudFile, Action::rename, "Loud.QUARVOPRESET", repeated(cjk, 200),
      { { "808" + ext, 3 }, { repeated(cjk, 80) + ext, 1 } }, "808" + ext, 3 },

    { "ChooseACapitalisedExtension", loudFile, Action::choose, "Loud.QUARVOPRESET", {},
      loudFile, "Loud.QUARVOPRESET", 1 },
    { "RenameACapitalisedExtensionUnchanged", loudFile, Action::rename, "Loud.QUARVOPRESET", {},
      loudFile, "Loud.QUARVOPRESET", 1 },
    { "RenameACapitalisedExtensionToANewName", loudFile, Action::rename, "Loud.QUARVOPRESET", "Louder",
      { { "808" + ext, 3 }, { "Louder" + ext, 1 } }, "808" + ext, 3 },
    { "DeleteACapitalisedExtension", loudFile, Action::remove, "Loud.QUARVOPRESET", {},
      only808, "808" + ext, 3 },
    // Two items "Loud": the one selected is the file just written.
    { "SaveAsBesideACapitalisedExtension", loudFile, Action::saveAs, {}, "Loud",
      { { "808" + ext, 3 }, { "Loud.QUARVOPRESET", 1 }, { "Loud" + ext, tuneSaved } },
      "Loud" + ext, tuneSaved },
};
// clang-format on
} // namespace

class CustomPresetNames : public PresetWindow, public ::testing::WithParamInterface<NameCase>
{
protected:
    // A fresh processor's state with this tune (made once per tune: a processor is slow to make).
    const juce::MemoryBlock& stateWithTune(float tune)
    {
        auto found = statesByTune.find(tune);
        if (found == statesByTune.end())
            found = statesByTune.emplace(tune, stateWith({ { ParamIDs::tune, tune } })).first;
        return found->second;
    }

    // Every file in the folder, by file name, with the tune of the state it holds byte for
    // byte, or "other bytes".
    std::map<juce::String, juce::String> folderContent(const std::vector<TunedFile>& candidates)
    {
        std::map<juce::String, juce::String> content;
        for (const auto& file : folder.findChildFiles(juce::File::findFilesAndDirectories, false))
        {
            juce::MemoryBlock bytes;
            file.loadFileAsData(bytes);
            juce::String held = "other bytes";
            for (const auto& candidate : candidates)
                if (bytes == stateWithTune(candidate.tune))
                    held = "tune " + juce::String(candidate.tune);
            content[file.getFileName()] = held;
        }
        return content;
    }

    static std::map<juce::String, juce::String> described(const std::vector<TunedFile>& files)
    {
        std::map<juce::String, juce::String> content;
        for (const auto& file : files)
            content[file.fileName] = "tune " + juce::String(file.tune);
        return content;
    }

    // The item ID of the listed file of this name; 0 when it is not listed.
    int itemIdOf(const juce::String& fileName) const
    {
        const auto& files = probe().customPresetFiles();
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i].getFileName() == fileName)
                return static_cast<int>(i) + 1;
        return 0;
    }

    juce::String selectedFileName() const
    {
        const auto index = static_cast<size_t>(probe().presetBox().getSelectedId() - 1);
        return index < probe().customPresetFiles().size() ? probe().customPresetFiles()[index].getFileName()
                                                          : juce::String("(none)");
    }

    // Chooses, as a user does, the item that lists this file.
    void chooseItemListing(const juce::String& fileName)
    {
        const int itemId = itemIdOf(fileName);
        ASSERT_NE(itemId, 0) << fileName << " is not listed";
        choose(probe().presetBox(), itemId);
    }

    // Shows the custom list with this file's item chosen, then puts in force a sound that no
    // file holds, so that whatever loads afterwards is seen.
    void chooseBeforeActingOn(const juce::String& fileName)
    {
        choose(probe().genreBox(), customPresetsId);
        ASSERT_NO_FATAL_FAILURE(chooseItemListing(fileName));
        processor.setParamNormalized(ParamIDs::tune, tuneBefore);
    }

    // Rename and Delete act on the chosen item; the sound in force before is loaded by no file.
    void act(const NameCase& c)
    {
        switch (c.action)
        {
            case Action::choose:
                choose(probe().genreBox(), customPresetsId);
                processor.setParamNormalized(ParamIDs::tune, tuneBefore);
                ASSERT_NO_FATAL_FAILURE(chooseItemListing(c.listedFile));
                break;
            case Action::rename:
                ASSERT_NO_FATAL_FAILURE(chooseBeforeActingOn(c.listedFile));
                editor().renamePresetClicked();
                ASSERT_NE(probe().prompt(), nullptr);
                EXPECT_EQ(probe().prompt()->getNameText(), probe().presetBox().getText());
                if (c.answer.isEmpty())
                    probe().promptAnswered(1); // OK on the prompt as it opened
                else
                    answerPrompt(c.answer);
                break;
            case Action::remove:
                ASSERT_NO_FATAL_FAILURE(chooseBeforeActingOn(c.listedFile));
                editor().deletePresetClicked();
                ASSERT_NO_FATAL_FAILURE(answerConfirmation("Delete Preset", 1));
                break;
            case Action::saveAs:
                // From a genre, with the sound to save in force.
                processor.setParamNormalized(ParamIDs::tune, tuneSaved);
                editor().saveAsClicked();
                answerPrompt(c.answer);
                break;
        }
        // Whatever messages follow run too, so that the sound in force is the one that stays.
        MessageLoop::settle();
    }

    std::map<float, juce::MemoryBlock> statesByTune;
};

TEST_P(CustomPresetNames, EachItemStandsForTheFileItLists)
{
    const auto& c = GetParam();
    for (const auto& file : c.before)
    {
        const auto& state = stateWithTune(file.tune);
        ASSERT_TRUE(folder.getChildFile(file.fileName).replaceWithData(state.getData(), state.getSize()));
    }
    openWindow();

    ASSERT_NO_FATAL_FAILURE(act(c));

    auto candidates = c.before;
    candidates.push_back({ {}, tuneSaved });
    EXPECT_EQ(folderContent(candidates), described(c.after));
    EXPECT_EQ(probe().genreBox().getText(), "Custom Presets");
    EXPECT_EQ(selectedFileName(), c.selectedFile);
    EXPECT_FLOAT_EQ(plain(ParamIDs::tune), c.tuneInForce);

    QuarvoAudioProcessor expected;
    restoreState(expected, stateWithTune(c.tuneInForce));
    EXPECT_EQ(normalisedValues(processor), normalisedValues(expected));
}

INSTANTIATE_TEST_SUITE_P(Table, CustomPresetNames, ::testing::ValuesIn(nameCases),
                         [](const ::testing::TestParamInfo<NameCase>& testCase) {
                             return testCase.param.name;
                         });
