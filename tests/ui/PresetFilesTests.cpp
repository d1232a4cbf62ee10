/*
 * Tests the preset window's file actions through the editor's button handlers and a probe that
 * exposes its boxes, open prompt and file chooser: saving to a chosen file, loading, Save As,
 * Rename, Delete and New. Most tests first write preset files into the fixture's folder with
 * putPreset, then open the window, act, and check the files on disk, the genre and preset boxes
 * and the processor's parameters, routings and remembered preset name. Prompts are answered with
 * answerPrompt or answerConfirmation. MessageLoop::settle or drain then runs the queued messages,
 * so the checks also cover what happens after an action returns. Save As is also run over a table
 * of starting situations.
 */
#include "PresetWindowFixture.h"
#include "support/FileSizeLimit.h"

#include "core/ParamIDs.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

using testing_support::addKnobRouting;
using testing_support::normalisedValues;
using testing_support::routingsOf;
using testing_support::saveState;

namespace
{
// A file beside the home folder's "Documents", joined by hand: a child lookup would read a
// name such as "~bass.txt" as a path of its own.
juce::File chosenFolder()
{
    // The folder is not created here; chosenFile creates it on every call, because the Save test
    // deletes it between cases.
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("Chosen");
}

juce::File chosenFile(const juce::String& name)
{
    chosenFolder().createDirectory();
    return juce::File(chosenFolder().getFullPathName() + "/" + name);
}

juce::MemoryBlock bytesOf(const juce::File& file)
{
    juce::MemoryBlock bytes;
    // The result is not checked: for a missing file the fresh block stays empty, so comparisons
    // see a missing file as empty bytes.
    file.loadFileAsData(bytes);
    return bytes;
}

// Where "Save As" starts: the preset files in the folder (by name, with their tune), whether the
// custom list is shown with its first preset chosen (else the first genre is), what is typed and
// the name the new preset is listed under, and whether the window closes right after the answer.
struct SaveAsCase
{
    const char* name; // the test's name
    // Each pair is written with putPreset as a preset of that name whose tune holds the value,
    // before the window opens.
    std::vector<std::pair<juce::String, float>> presets;
    // When true, the genre box is set to customPresetsId before saving; that loads "Acid" when the
    // list has it.
    bool fromCustomList;
    // Typed into the Save As prompt as is, so illegal characters are left for the code under test
    // to strip.
    juce::String answer;
    // Expected preset box text and file base name, e.g. "Night/Drive" is listed and stored as
    // "NightDrive".
    juce::String listedName;
    // Closes the window after answering and before the messages run, then reopens it to check the
    // list.
    bool closeAfterAnswer;
};

// Failures name the case.
void PrintTo(const SaveAsCase& c, std::ostream* out)
{
    *out << c.name;
}

// Shared by the four cases that start with files in the folder; tune -9 for "Acid" differs from
// the 6 that each case saves.
const std::vector<std::pair<juce::String, float>> acidAndZap { { "Acid", -9.0f }, { "Zap", 2.0f } };

// "Acid" is what a refill of the custom list selects first; each new name sorts after it.
const SaveAsCase saveAsCases[] {
    { "FromAGenre", acidAndZap, false, "Night Drive", "Night Drive", false },
    { "FromAGenreClosingTheWindow", acidAndZap, false, "Night/Drive", "NightDrive", true },
    { "WhileAnotherCustomPresetIsChosen", acidAndZap, true, "Night Drive", "Night Drive", false },
    { "WhileAnotherCustomPresetIsChosenClosingTheWindow", acidAndZap, true, "Night Drive", "Night Drive",
      true },
    { "FromTheEmptyCustomList", {}, true, "Night Drive", "Night Drive", false },
};
} // namespace

class PresetFiles : public PresetWindow
{
protected:
    // In these tests this shows the custom list and loads its first preset.
    void showCustomPresets() { choose(probe().genreBox(), customPresetsId); }

    // The custom list with "Acid" (tune 1) and "Zap" (tune 2), "Zap" chosen.
    void openWithZapChosen()
    {
        putPreset("Acid", stateWith({ { ParamIDs::tune, 1.0f } }));
        putPreset("Zap", stateWith({ { ParamIDs::tune, 2.0f } }));
        openWindow();
        showCustomPresets();
        // Showing the list selects "Acid" first, so "Zap" is picked by name.
        selectCustom("Zap");
    }

    // Scans the items by text and chooses the id of each match, so with duplicates the last one
    // wins. If nothing matches, the ASSERT fails and ends only this helper; callers carry on.
    void selectCustom(const juce::String& name)
    {
        for (int i = 0; i < probe().presetBox().getNumItems(); ++i)
            if (probe().presetBox().getItemText(i) == name)
                choose(probe().presetBox(), probe().presetBox().getItemId(i));
        ASSERT_EQ(probe().presetBox().getText(), name);
    }

    juce::String contentOf(const juce::String& name) const
    {
        // A missing file reads as an empty string, so a comparison with it fails rather than
        // throwing.
        return folder.getChildFile(name + ".quarvopreset").loadFileAsString();
    }
};

// "Save" writes the chosen file with the preset extension, and asks first whenever that file
// exists, naming it: the name as typed may be another file ("bass.txt" writes
// "bass.quarvopreset").
TEST_F(PresetFiles, SaveWritesUnderThePresetExtensionAndAsksBeforeReplacingThatFile)
{
    openWindow();
    // Gives the written state a value that no file written in the cases holds.
    processor.setParamNormalized(ParamIDs::tune, 4.0f);
    const auto state = saveState(processor);
    // 15 is the length of the text without its terminator.
    const juce::MemoryBlock older("an older preset", 15);

    // Kept apart from the two answers, 1 for Replace and 0 for Cancel, as the trace below spells
    // out.
    constexpr int notAsked = -1;
    struct Case
    {
        const char* chosen;
        std::vector<const char*> before; // the files in the folder beforehand
        const char* written;
        int answer; // to the question, or notAsked
    };
    // Only an existing file under the written name triggers the question: with "bass.txt" already
    // there, "bass.txt" still writes "bass.quarvopreset" without asking. The extension is compared
    // without regard to case, so "BASS.QUARVOPRESET" is written as typed.
    const Case cases[] {
        { "bass.txt", {}, "bass.quarvopreset", notAsked },
        { "bass.txt", { "bass.txt" }, "bass.quarvopreset", notAsked },
        { "bass.txt", { "bass.quarvopreset" }, "bass.quarvopreset", 1 },
        { "bass.txt", { "bass.quarvopreset" }, "bass.quarvopreset", 0 },
        { "bass", { "bass.quarvopreset" }, "bass.quarvopreset", 1 },
        { "bass.quarvopreset", { "bass.quarvopreset" }, "bass.quarvopreset", 0 },
        { "BASS.QUARVOPRESET", {}, "BASS.QUARVOPRESET", notAsked },
        { "~bass.txt", { "~bass.quarvopreset" }, "~bass.quarvopreset", 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.chosen)
                     + (c.answer == notAsked ? ""
                        : c.answer == 1      ? ", Replace"
                                             : ", Cancel"));
        // Each case starts from its own before files only.
        chosenFolder().deleteRecursively();
        for (const auto* name : c.before)
            chosenFile(name).replaceWithData(older.getData(), older.getSize());

        // Stands in for the file dialog's result.
        probe().saveToChosenFile(chosenFile(c.chosen));
        if (c.answer == notAsked)
        {
            EXPECT_EQ(probe().prompt(), nullptr);
        }
        else
        {
            ASSERT_NE(probe().prompt(), nullptr);
            const auto& question = probe().prompt()->getQuestion();
            EXPECT_EQ(question.title, "Replace File");
            EXPECT_EQ(question.message,
                      "\"" + juce::String(c.written) + "\" already exists in \"Chosen\". Replace it?");
            EXPECT_EQ(question.answerText, "Replace");
            // The existing file is not touched while the question is open.
            EXPECT_EQ(bytesOf(chosenFile(c.written)), older) << "nothing written before the answer";
            probe().promptAnswered(c.answer);
            EXPECT_EQ(probe().prompt(), nullptr);
        }

        // Cancel leaves the older bytes; Replace, or no question, writes the state saved above.
        EXPECT_EQ(bytesOf(chosenFile(c.written)), c.answer == 0 ? older : state);
        // Every other file is untouched, e.g. "bass.txt" still holds "an older preset".
        for (const auto* name : c.before)
            EXPECT_TRUE(juce::String(name) == c.written || bytesOf(chosenFile(name)) == older) << name;
    }
    probe().saveToChosenFile({}); // cancelled

    // Saving to a chosen file changes neither the selection nor the remembered preset name.
    EXPECT_EQ(probe().genreBox().getSelectedId(), 1);
    EXPECT_EQ(probe().presetBox().getSelectedId(), 1);
    EXPECT_TRUE(processor.lastPresetName.isEmpty());
}

TEST_F(PresetFiles, TheFileDialogsBelongToTheWindow)
{
    openWindow();
    editor().saveButtonClicked();
    ASSERT_NE(probe().fileChooser(), nullptr);
    // Kept only to compare identities; it is not dereferenced after the next dialog replaces it.
    const auto* saving = probe().fileChooser();
    editor().loadButtonClicked();
    EXPECT_NE(probe().fileChooser(), saving) << "a new dialog replaces the running one";
    closeDialogs(); // cancelled: nothing is loaded

    editor().loadButtonClicked();
    closeWindow(); // the running dialog goes with the window
    closeDialogs();
    // No modal component is left after the window and its dialogs are closed.
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F(PresetFiles, LoadRestoresASavedStateAndRebuildsTheRoutings)
{
    openWindow();
    processor.setParamNormalized(ParamIDs::tune, -5.0f);
    // Non-default values in a step gate and a mod route target, so the round trip covers more than
    // the tune.
    processor.setParamNormalized(ParamIdBuilder::step(7, "_gate"), 1.0f);
    processor.setParamNormalized(ParamIdBuilder::modRouteTarget(2), 4.0f);
    const auto saved = normalisedValues(processor);
    // Saved without an extension and loaded below under "roundtrip.quarvopreset".
    probe().saveToChosenFile(chosenFile("roundtrip"));

    processor.setParamNormalized(ParamIDs::tune, 3.0f);
    processor.setParamNormalized(ParamIdBuilder::step(7, "_gate"), 0.0f);
    // Added after the save, so a load that rebuilds the routings removes it.
    addKnobRouting(processor, 0, ParamIDs::osc1Pan);
    probe().loadChosenFile(chosenFile("roundtrip.quarvopreset"));
    EXPECT_EQ(normalisedValues(processor), saved);
    ASSERT_EQ(routingsOf(processor).size(), 1u);
    // The one routing left comes from mod route 2, whose target was set before saving.
    EXPECT_EQ(routingsOf(processor)[0].source, 2);
    EXPECT_EQ(probe().presetBox().getSelectedId(), 1) << "the preset bar shows what it showed";

    // No state: nothing changes but the routings. Too large or missing: nothing at all.
    chosenFile("other.quarvopreset").replaceWithText("no state");
    // Two routings now; a file without a state still rebuilds them from the parameters, leaving
    // one.
    addKnobRouting(processor, 0, ParamIDs::osc1Pan);
    probe().loadChosenFile(chosenFile("other.quarvopreset"));
    EXPECT_EQ(normalisedValues(processor), saved);
    EXPECT_EQ(routingsOf(processor).size(), 1u);

    chosenFile("huge.quarvopreset")
        .replaceWithText(juce::String::repeatedString(" ", static_cast<int>(PresetFile::maxBytes) + 1));
    addKnobRouting(processor, 0, ParamIDs::osc1Pan);
    probe().loadChosenFile(chosenFile("huge.quarvopreset"));
    probe().loadChosenFile(chosenFile("missing.quarvopreset"));
    probe().loadChosenFile({});
    // The knob routing added above stays for all three: the oversized file, the missing one and
    // the empty choice.
    EXPECT_EQ(routingsOf(processor).size(), 2u) << "not read, so not even the routings are rebuilt";
}

TEST_F(PresetFiles, SaveAsFromAGenreListsSelectsAndLoadsTheNewPreset)
{
    putPreset("Acid", stateWith({ { ParamIDs::tune, -9.0f } }));
    openWindow();
    processor.setParamNormalized(ParamIDs::tune, 6.0f);
    const auto saved = normalisedValues(processor);

    editor().saveAsClicked();
    ASSERT_NE(probe().prompt(), nullptr);
    EXPECT_EQ(probe().prompt()->getQuestion().title, "Save Preset As");
    // The prompt starts with a default name, which the answer replaces.
    EXPECT_EQ(probe().prompt()->getNameText(), "My Preset");
    // Surrounding spaces are trimmed, so the file is "Night Drive.quarvopreset".
    answerPrompt("  Night Drive ");
    EXPECT_EQ(probe().prompt(), nullptr);

    juce::MemoryBlock onDisk;
    ASSERT_TRUE(folder.getChildFile("Night Drive.quarvopreset").loadFileAsData(onDisk));
    EXPECT_EQ(probe().genreBox().getText(), "Custom Presets");
    EXPECT_EQ(processor.presetGenreIndex, 5);
    // The list is sorted, and the new file sits after "Acid".
    EXPECT_EQ(itemsOf(probe().presetBox()), (std::vector<juce::String> { "Acid", "Night Drive" }));
    EXPECT_EQ(probe().presetBox().getText(), "Night Drive");
    // Loaded at once, and nothing follows that would load another.
    for (const bool messagesPumped : { false, true })
    {
        if (messagesPumped)
            MessageLoop::settle();
        EXPECT_EQ(processor.lastPresetName, "Night Drive") << messagesPumped;
        EXPECT_TRUE(processor.lastPresetIsCustom) << messagesPumped;
        EXPECT_EQ(normalisedValues(processor), saved) << messagesPumped;
    }
}

// Only the fixture and the table's parameter; PresetFiles' helpers are not needed.
class SaveAsFrom : public PresetWindow, public ::testing::WithParamInterface<SaveAsCase>
{
};

// What the host hears from the answer on, the messages that follow included, are the saved
// sound's own values only: no other preset is applied on the way, for a moment or for good.
TEST_P(SaveAsFrom, NothingButTheSavedPresetIsApplied)
{
    const auto& c = GetParam();
    for (const auto& [name, tune] : c.presets)
        putPreset(name, stateWith({ { ParamIDs::tune, tune } }));
    openWindow();
    if (c.fromCustomList)
        choose(probe().genreBox(), customPresetsId); // loads "Acid", when there is one
    processor.setParamNormalized(ParamIDs::tune, 6.0f);
    const auto saved = normalisedValues(processor);
    // The file holds no such routing, so an empty routing list afterwards shows that the file
    // itself was loaded.
    addKnobRouting(processor, 0, ParamIDs::osc1Pan); // not in the saved state
    // Records the parameter changes from here on; awayFrom returns an empty string when every
    // change it heard matches saved.
    const HeardParameterChanges heard(processor);

    editor().saveAsClicked();
    answerPrompt(c.answer);
    if (c.closeAfterAnswer)
        closeWindow();
    // Queued messages run after any closing, so work left behind by the closed window is included.
    MessageLoop::settle();

    EXPECT_EQ(heard.awayFrom(saved), juce::String());
    EXPECT_EQ(normalisedValues(processor), saved);
    EXPECT_TRUE(routingsOf(processor).empty()) << "the saved file was loaded, its routings rebuilt";
    EXPECT_EQ(processor.presetGenreIndex, customPresetsId - 1);
    EXPECT_EQ(processor.lastPresetName, c.listedName);
    EXPECT_TRUE(processor.lastPresetIsCustom);

    if (c.closeAfterAnswer)
        openWindow();
    EXPECT_EQ(probe().genreBox().getText(), "Custom Presets");
    const int selected = probe().presetBox().getSelectedId();
    ASSERT_GT(selected, 0);
    // Ids are one-based indexes into the probe's file list: id 2 is the file at index 1.
    EXPECT_EQ(probe().customPresetFiles()[static_cast<size_t>(selected - 1)].getFileName(),
              c.listedName + PresetFile::extension);
    EXPECT_EQ(probe().presetBox().getText(), c.listedName);
}

// Cases are named after SaveAsCase::name, so each name must be a valid test name.
INSTANTIATE_TEST_SUITE_P(Table, SaveAsFrom, ::testing::ValuesIn(saveAsCases),
                         [](const ::testing::TestParamInfo<SaveAsCase>& testCase) {
                             return testCase.param.name;
                         });

TEST_F(PresetFiles, SaveAsWhileTheEmptyCustomListIsShownSelectsTheNewPresetAtOnce)
{
    openWindow();
    showCustomPresets();
    processor.setParamNormalized(ParamIDs::tune, 6.0f);
    editor().saveAsClicked();
    answerPrompt("First");
    // The new preset is selected at once, with no queued messages run.
    EXPECT_EQ(probe().presetBox().getText(), "First");
    EXPECT_EQ(processor.lastPresetName, "First");
    // 6 stays because the file just written holds it.
    EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 6.0f);
}

TEST_F(PresetFiles, SaveAsNamesTheFileByItsLegalNameInsideTheFolder)
{
    putPreset("Acid", stateWith({ { ParamIDs::tune, -9.0f } }));
    openWindow();

    // "A/B" becomes "AB", listed and selected as the file just written.
    editor().saveAsClicked();
    answerPrompt("A/B");
    // "AB" sorts before "Acid" because the comparison is case-sensitive and 'B' comes before 'c'.
    EXPECT_EQ(itemsOf(probe().presetBox()), (std::vector<juce::String> { "AB", "Acid" }));
    EXPECT_EQ(probe().presetBox().getText(), "AB");
    EXPECT_EQ(processor.lastPresetName, "AB") << "loaded at once";

    // "~" would be the home folder to a plain child lookup: it stays in the folder.
    editor().saveAsClicked();
    answerPrompt("~");
    // (Joined by hand here too.)
    EXPECT_TRUE(juce::File(folder.getFullPathName() + "/~.quarvopreset").existsAsFile());
    // Nor is it written relative to the working directory.
    EXPECT_FALSE(
        juce::File(juce::File::getCurrentWorkingDirectory().getFullPathName() + "/~.quarvopreset").exists());
    EXPECT_EQ(probe().presetBox().getText(), "~");
}

TEST_F(PresetFiles, SaveAsWithoutAUsableNameOrWithAFailedWriteChangesNothing)
{
    putPreset("Keep", stateWith({ { ParamIDs::tune, -9.0f } }));
    const auto keep = contentOf("Keep");
    openWindow();

    const std::pair<const char*, int> answers[] {
        { "Fine", 0 },  // "Cancel"
        { "   ", 1 },   // empty once trimmed
        { "#?*<>", 1 }, // nothing legal in it
    };
    // Result 0 is Cancel and 1 is the answer button; in every case the genre box stays on its
    // first genre.
    for (const auto& [name, result] : answers)
    {
        editor().saveAsClicked();
        answerPrompt(name, result);
        EXPECT_EQ(probe().genreBox().getSelectedId(), 1) << name;
    }

    editor().saveAsClicked();
    {
        // The limit lasts only for this block, so this write fails; the checks below run without
        // it.
        const FileSizeLimit limit(1024);
        answerPrompt("Keep");
    }
    EXPECT_EQ(contentOf("Keep"), keep) << "the existing preset is intact";
    EXPECT_EQ(probe().genreBox().getSelectedId(), 1);
    // Exactly one file is left in the folder, so a failed write leaves nothing behind.
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false).size(), 1);
}

TEST_F(PresetFiles, RenameMovesTheListedPresetReplacingOneOfTheNewName)
{
    openWithZapChosen();

    editor().renamePresetClicked();
    ASSERT_NE(probe().prompt(), nullptr);
    EXPECT_EQ(probe().prompt()->getQuestion().title, "Rename Preset");
    EXPECT_EQ(probe().prompt()->getNameText(), "Zap");
    answerPrompt("Acid");
    MessageLoop::settle();

    EXPECT_EQ(itemsOf(probe().presetBox()), std::vector<juce::String> { "Acid" });
    EXPECT_FALSE(folder.getChildFile("Zap.quarvopreset").exists());
    // Tune 2 comes from Zap's content, now stored under the name "Acid".
    EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 2.0f) << "Zap's content, now listed as Acid";
}

TEST_F(PresetFiles, RenameToTheSameNameTouchesNoFileAndReloadsThePreset)
{
    const auto acid = putPreset("Acid", stateWith({ { ParamIDs::tune, 1.0f } }));
    putPreset("Bass", stateWith({ { ParamIDs::tune, 2.0f } }));
    openWindow();
    showCustomPresets();
    selectCustom("Bass");
    const auto bass = folder.getChildFile("Bass.quarvopreset");
    // An old time, so any rewrite of the file would show up as a newer one.
    const juce::Time old(2001, 0, 1, 0, 0);
    bass.setLastModificationTime(old);
    processor.setParamNormalized(ParamIDs::tune, 0.0f);

    editor().renamePresetClicked();
    answerPrompt("Bass");
    EXPECT_EQ(bass.getLastModificationTime(), old);
    EXPECT_EQ(probe().presetBox().getText(), "Bass");
    // Tune goes back from 0 to Bass's 2, so the preset is reloaded even though no file changes.
    EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 2.0f);
    EXPECT_TRUE(acid.existsAsFile());
}

// The listed "a#b" is renamed and deleted itself; "ab", the file its name stands for, stays.
TEST_F(PresetFiles, RenameAndDeleteActOnTheListedFileItself)
{
    putPreset("a#b", stateWith({ { ParamIDs::tune, 1.0f } }));
    putPreset("ab", stateWith({ { ParamIDs::tune, 2.0f } }));
    const auto plainAb = contentOf("ab");
    openWindow();
    showCustomPresets();

    selectCustom("a#b");
    editor().renamePresetClicked();
    answerPrompt("Moved");
    EXPECT_EQ(itemsOf(probe().presetBox()), (std::vector<juce::String> { "Moved", "ab" }));
    // "#" is dropped when a name is made legal, yet "ab" keeps its own content.
    EXPECT_EQ(contentOf("ab"), plainAb);

    putPreset("c#d", stateWith({ { ParamIDs::tune, 3.0f } }));
    putPreset("cd", stateWith({ { ParamIDs::tune, 4.0f } }));
    // These files are added after the list was shown; leaving the custom list and showing it again
    // brings them into the list.
    showCustomPresets();
    choose(probe().genreBox(), 1);
    showCustomPresets();
    selectCustom("c#d");
    editor().deletePresetClicked();
    ASSERT_NO_FATAL_FAILURE(answerConfirmation("Delete Preset", 1));
    MessageLoop::settle();
    EXPECT_FALSE(folder.getChildFile("c#d.quarvopreset").exists());
    EXPECT_TRUE(folder.getChildFile("cd.quarvopreset").existsAsFile());
    EXPECT_EQ(itemsOf(probe().presetBox()), (std::vector<juce::String> { "Moved", "ab", "cd" }));
}

TEST_F(PresetFiles, RenameWithoutAUsableNameChangesNothing)
{
    putPreset("Zap", stateWith({ { ParamIDs::tune, 2.0f } }));
    openWindow();
    showCustomPresets();
    for (const auto* name : { "###", "   " })
    {
        editor().renamePresetClicked();
        answerPrompt(name);
        EXPECT_TRUE(folder.getChildFile("Zap.quarvopreset").existsAsFile()) << name;
        EXPECT_EQ(itemsOf(probe().presetBox()), std::vector<juce::String> { "Zap" }) << name;
    }

    // Rename and Delete are for the custom list only.
    choose(probe().genreBox(), 2);
    EXPECT_FALSE(probe().renameButton().isEnabled());
    editor().renamePresetClicked();
    editor().deletePresetClicked();
    EXPECT_EQ(probe().prompt(), nullptr);
}

TEST_F(PresetFiles, DeleteAsksFirstAndThenLoadsTheFirstRemainingPreset)
{
    openWithZapChosen();

    editor().deletePresetClicked();
    ASSERT_NE(probe().prompt(), nullptr);
    EXPECT_EQ(probe().prompt()->getQuestion().message, "Delete \"Zap\"? This can't be undone.");
    EXPECT_EQ(probe().prompt()->getAnswerButton().getButtonText(), "OK");
    EXPECT_EQ(probe().prompt()->getCancelButton().getButtonText(), "Cancel");
    // Answer 0 cancels and keeps the file.
    ASSERT_NO_FATAL_FAILURE(answerConfirmation("Delete Preset", 0));
    MessageLoop::settle();
    EXPECT_TRUE(folder.getChildFile("Zap.quarvopreset").existsAsFile());

    editor().deletePresetClicked();
    ASSERT_NO_FATAL_FAILURE(answerConfirmation("Delete Preset", 1));
    MessageLoop::settle();
    EXPECT_EQ(itemsOf(probe().presetBox()), std::vector<juce::String> { "Acid" });
    EXPECT_EQ(probe().presetBox().getText(), "Acid");
    // Acid, the first remaining preset, is loaded: tune 1.
    EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 1.0f);

    // The last one: the list is empty and the parameters stay.
    processor.setParamNormalized(ParamIDs::tune, 5.0f);
    editor().deletePresetClicked();
    ASSERT_NO_FATAL_FAILURE(answerConfirmation("Delete Preset", 1));
    MessageLoop::settle();
    EXPECT_EQ(probe().presetBox().getNumItems(), 0);
    // With nothing left to load, the tune set before deleting stays.
    EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 5.0f);
}

// Rename, Delete and showing the custom list each apply one preset, at once and only once: a
// sound set right after they return stays, through every message that follows.
TEST_F(PresetFiles, RenameDeleteAndShowingTheListApplyOnePresetOnce)
{
    openWithZapChosen();
    // Sets tune 5, acts, and expects Acid's 1 at once. It then sets 9 and runs every queued
    // message; 9 must stay, so no deferred load applies a preset again.
    const auto appliesAcidOnce = [this](const char* action, const std::function<void()>& act) {
        SCOPED_TRACE(action);
        processor.setParamNormalized(ParamIDs::tune, 5.0f);
        act();
        EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 1.0f) << "Acid, applied at once";
        EXPECT_EQ(processor.lastPresetName, "Acid");
        processor.setParamNormalized(ParamIDs::tune, 9.0f);
        MessageLoop::drain();
        EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 9.0f) << "and not again";
    };

    // "Zap" becomes "Zed"; the check expects "Acid" to be what is applied.
    appliesAcidOnce("Rename", [this] {
        editor().renamePresetClicked();
        answerPrompt("Zed");
    });
    // Chosen again so the delete removes "Zed" and leaves "Acid".
    selectCustom("Zed");
    appliesAcidOnce("Delete", [this] {
        editor().deletePresetClicked();
        answerConfirmation("Delete Preset", 1);
    });
    choose(probe().genreBox(), 2);
    appliesAcidOnce("Showing the list", [this] {
        // A synchronous notification, like a user's pick, after moving to genre 2 so the box
        // changes.
        probe().genreBox().setSelectedId(customPresetsId, juce::sendNotificationSync);
    });
}

TEST_F(PresetFiles, AnAnswerAfterTheWindowClosedDoesNothing)
{
    putPreset("Zap", stateWith({ { ParamIDs::tune, 2.0f } }));
    openWindow();
    showCustomPresets();

    // The questions are the window's own: they close with it, unanswered.
    editor().deletePresetClicked();
    // A SafePointer turns null once its component is deleted, which shows the prompt went with the
    // window.
    const juce::Component::SafePointer<PromptOverlay> confirmation(probe().prompt());
    ASSERT_NE(confirmation, nullptr);
    closeWindow();
    EXPECT_EQ(confirmation, nullptr);
    MessageLoop::settle();
    EXPECT_TRUE(folder.getChildFile("Zap.quarvopreset").existsAsFile());

    openWindow();
    editor().saveAsClicked();
    // Typed but never answered before the window closes.
    probe().prompt()->getNameField()->setText("Late");
    closeWindow();
    closeDialogs();
    EXPECT_FALSE(folder.getChildFile("Late.quarvopreset").exists());
}

TEST_F(PresetFiles, NewResetsEveryParameterAndShowsTheCustomListWithoutLoadingIt)
{
    putPreset("Acid", stateWith({ { ParamIDs::tune, 1.0f } }));
    openWindow();
    // A preset from the first genre, so lastPresetName holds its name and is not custom.
    choose(probe().presetBox(), 2);
    const auto remembered = processor.lastPresetName;
    processor.setParamNormalized(ParamIdBuilder::step(12, "_gate"), 1.0f);
    processor.setParamNormalized(ParamIDs::osc1Locked, 1.0f);
    processor.setParamNormalized(ParamIdBuilder::modRouteTarget(0), 3.0f);
    addKnobRouting(processor, 0, ParamIDs::osc1Pan);

    editor().newPatchClicked();
    MessageLoop::settle();
    // Every parameter is back to its default; the cast only supplies the ID for the failure
    // message.
    for (auto* parameter : processor.getParameters())
        EXPECT_EQ(parameter->getValue(), parameter->getDefaultValue())
            << dynamic_cast<juce::RangedAudioParameter*>(parameter)->getParameterID();
    EXPECT_TRUE(routingsOf(processor).empty());
    EXPECT_EQ(probe().genreBox().getText(), "Custom Presets");
    EXPECT_EQ(processor.presetGenreIndex, 5);
    // "Acid" is shown, but it is not loaded: the remembered name and its custom flag stay as they
    // were.
    EXPECT_EQ(probe().presetBox().getText(), "Acid");
    EXPECT_EQ(processor.lastPresetName, remembered);
    EXPECT_FALSE(processor.lastPresetIsCustom);

    // With the custom list shown, the preset bar stays as it is.
    choose(probe().presetBox(), 1);
    processor.setParamNormalized(ParamIDs::tune, 7.0f);
    editor().newPatchClicked();
    MessageLoop::settle();
    EXPECT_EQ(plain(ParamIDs::tune), 0.0f);
    EXPECT_EQ(probe().presetBox().getText(), "Acid");
}

TEST_F(PresetFiles, APresetSavedInOneInstanceLoadsIdenticallyInAnother)
{
    openWindow();
    // Starts from a genre's preset, then changes values that preset may not hold.
    choose(probe().genreBox(), 4);
    choose(probe().presetBox(), 5);
    processor.setParamNormalized(ParamIdBuilder::lfoPoint(1, 3, "_y"), -0.4f);
    processor.setParamNormalized(ParamIdBuilder::step(40, "_octave"), 2.0f);
    const auto saved = saveState(processor);
    editor().saveAsClicked();
    answerPrompt("Shared");
    MessageLoop::settle();

    // A second instance; its custom list shows "Shared", the file the first instance saved.
    QuarvoAudioProcessor other;
    EditorFixture::OpenWindow otherWindow(other);
    choose(otherWindow.probe().genreBox(), customPresetsId);
    ASSERT_EQ(otherWindow.probe().presetBox().getText(), "Shared");
    EXPECT_EQ(normalisedValues(other), normalisedValues(processor));
    // Both the parameter values and the saved state bytes match those of the first instance.
    EXPECT_EQ(saveState(other), saved);
}
