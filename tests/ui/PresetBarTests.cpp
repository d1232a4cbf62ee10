#include "PresetWindowFixture.h"

#include "core/ParamIDs.h"
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

using testing_support::normalisedValues;

namespace
{
std::vector<juce::String> factoryNamesOf(const QuarvoAudioProcessor& processor, const juce::String& genre)
{
    std::vector<juce::String> names;
    for (const auto& preset : processor.factoryPresets)
        if (preset.genre == genre)
            names.push_back(preset.name);
    return names;
}

const FactoryPreset& factoryPresetNamed(const QuarvoAudioProcessor& processor, const juce::String& name)
{
    for (const auto& preset : processor.factoryPresets)
        if (preset.name == name)
            return preset;
    throw std::runtime_error("no factory preset " + name.toStdString());
}
} // namespace

TEST_F(PresetWindow, AFreshWindowShowsTheFirstGenreAndAppliesNothing)
{
    const auto before = normalisedValues(processor);
    openWindow();
    MessageLoop::settle();

    EXPECT_EQ(itemsOf(probe().genreBox()),
              (std::vector<juce::String> { "Acid House", "Tech House", "Afro House", "Techno", "Deep House",
                                           "Custom Presets" }));
    EXPECT_EQ(probe().genreBox().getSelectedId(), 1);
    EXPECT_EQ(itemsOf(probe().presetBox()), factoryNamesOf(processor, "Acid House"));
    EXPECT_EQ(probe().presetBox().getNumItems(), 6);
    EXPECT_EQ(probe().presetBox().getSelectedId(), 1);
    EXPECT_EQ(probe().presetIndexMap(), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_FALSE(probe().renameButton().isEnabled());
    EXPECT_FALSE(probe().deleteButton().isEnabled());
    EXPECT_EQ(probe().genreBox().getTooltip(), "Pick a genre, or Custom Presets for your own saved patches.");
    EXPECT_EQ(probe().presetBox().getTooltip(), "Pick a preset within the selected genre.");
    EXPECT_EQ(probe().presetLabel().getText(), "Preset");

    EXPECT_EQ(normalisedValues(processor), before);
    EXPECT_TRUE(processor.lastPresetName.isEmpty());
}

// A user's choice is a deferred change; "<" and ">" are immediate; selecting what is already
// selected notifies nothing. A new genre applies its preset once, from the genre's own handler:
// the preset box, emptied for the refill, notifies nothing of its own.
TEST_F(PresetWindow, ChoicesAreAppliedWhenTheBoxesNotify)
{
    openWindow();
    FactoryApplications applied(processor);

    probe().genreBox().setSelectedId(4, juce::sendNotificationAsync);
    EXPECT_EQ(applied.count, 0) << "not before the message loop runs";
    MessageLoop::settle();
    EXPECT_EQ(applied.count, 1);
    EXPECT_EQ(processor.presetGenreIndex, 3);
    EXPECT_EQ(itemsOf(probe().presetBox()), factoryNamesOf(processor, "Techno"));
    EXPECT_EQ(processor.lastPresetName, probe().presetBox().getItemText(0));
    EXPECT_FALSE(processor.lastPresetIsCustom);

    applied.count = 0;
    probe().presetBox().setSelectedId(3, juce::sendNotificationAsync);
    EXPECT_EQ(applied.count, 0);
    MessageLoop::settle();
    EXPECT_EQ(applied.count, 1);
    const auto& third = factoryPresetNamed(processor, probe().presetBox().getItemText(2));
    EXPECT_EQ(processor.lastPresetName, third.name);
    for (const auto& [id, value] : third.values)
    {
        // As the parameter holds it: snapped to its interval.
        const auto* parameter = processor.parameters.getParameter(id);
        EXPECT_FLOAT_EQ(plain(id), parameter->convertFrom0to1(parameter->convertTo0to1(value))) << id;
    }

    applied.count = 0;
    choose(probe().presetBox(), 3);
    EXPECT_EQ(applied.count, 0) << "the item already selected";

    probe().nextPresetButton().onClick();
    EXPECT_EQ(applied.count, 1) << "at once";
    MessageLoop::settle();
    EXPECT_EQ(applied.count, 1) << "and only once";
    EXPECT_EQ(processor.lastPresetName, probe().presetBox().getItemText(3));
}

TEST_F(PresetWindow, PreviousAndNextWrapAround)
{
    openWindow();
    ASSERT_EQ(probe().presetBox().getNumItems(), 6);

    probe().presetBox().setSelectedId(6, juce::dontSendNotification);
    probe().nextPresetButton().onClick();
    EXPECT_EQ(probe().presetBox().getSelectedId(), 1);
    EXPECT_EQ(processor.lastPresetName, probe().presetBox().getItemText(0));
    probe().prevPresetButton().onClick();
    EXPECT_EQ(probe().presetBox().getSelectedId(), 6);
    EXPECT_EQ(processor.lastPresetName, probe().presetBox().getItemText(5));
    probe().prevPresetButton().onClick();
    EXPECT_EQ(probe().presetBox().getSelectedId(), 5);

    // From no selection: "<" to the last item, ">" to the second.
    probe().presetBox().setSelectedId(0, juce::dontSendNotification);
    probe().prevPresetButton().onClick();
    EXPECT_EQ(probe().presetBox().getSelectedId(), 6);
    probe().presetBox().setSelectedId(0, juce::dontSendNotification);
    probe().nextPresetButton().onClick();
    EXPECT_EQ(probe().presetBox().getSelectedId(), 2);

    // A single item, selected: nothing moves, nothing is applied again.
    putPreset("Only", stateWith({ { ParamIDs::tune, 2.0f } }));
    choose(probe().genreBox(), customPresetsId);
    ASSERT_EQ(itemsOf(probe().presetBox()), std::vector<juce::String> { "Only" });
    processor.setParamNormalized(ParamIDs::tune, 0.0f);
    probe().nextPresetButton().onClick();
    probe().prevPresetButton().onClick();
    MessageLoop::settle();
    EXPECT_EQ(plain(ParamIDs::tune), 0.0f);
}

TEST_F(PresetWindow, TheCustomListShowsTheFolderPresetFilesAndLoadsThem)
{
    putPreset("bass", stateWith({ { ParamIDs::tune, 1.0f } }));
    putPreset("Acid", stateWith({ { ParamIDs::tune, 2.0f } }));
    putPreset("Zap", stateWith({ { ParamIDs::tune, 3.0f } }));
    putPreset("a.b", stateWith({ { ParamIDs::tune, 4.0f } }));
    putPreset("a#b", stateWith({ { ParamIDs::tune, 5.0f } }));
    putPreset("", stateWith({ { ParamIDs::tune, 6.0f } })); // ".quarvopreset": no name, not listed
    folder.getChildFile("bass.txt").replaceWithText("not a preset");
    folder.getChildFile("Sub").createDirectory();
    folder.getChildFile("Sub").getChildFile("Deep.quarvopreset").replaceWithText("inside a subfolder");
    folder.getChildFile("Huge.quarvopreset")
        .replaceWithText(juce::String::repeatedString("x", static_cast<int>(PresetFile::maxBytes) + 1));

    openWindow();
    choose(probe().genreBox(), customPresetsId);
    EXPECT_EQ(processor.presetGenreIndex, 5);
    EXPECT_EQ(itemsOf(probe().presetBox()),
              (std::vector<juce::String> { "Acid", "Huge", "Zap", "a#b", "a.b", "bass" }));
    EXPECT_TRUE(probe().renameButton().isEnabled());
    EXPECT_TRUE(probe().deleteButton().isEnabled());
    EXPECT_TRUE(probe().presetIndexMap().empty());
    EXPECT_EQ(probe().presetBox().getText(), "Acid");
    EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 2.0f);
    EXPECT_EQ(processor.lastPresetName, "Acid");
    EXPECT_TRUE(processor.lastPresetIsCustom);

    choose(probe().presetBox(), 3);
    EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 3.0f);

    // Too large to be read: nothing loads, but the choice is remembered.
    choose(probe().presetBox(), 2);
    EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 3.0f);
    EXPECT_EQ(processor.lastPresetName, "Huge");
    // Named by a character that legal file names drop: its own file loads all the same.
    choose(probe().presetBox(), 4);
    EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 5.0f);
    EXPECT_EQ(processor.lastPresetName, "a#b");
    choose(probe().presetBox(), 5);
    EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 4.0f);

    // Another genre: its first preset, since the kinds differ; back to the custom list: its
    // first preset, not the one used before.
    choose(probe().genreBox(), 2);
    EXPECT_EQ(probe().presetBox().getSelectedId(), 1);
    EXPECT_EQ(processor.lastPresetName, probe().presetBox().getItemText(0));
    EXPECT_FALSE(processor.lastPresetIsCustom);
    choose(probe().genreBox(), customPresetsId);
    EXPECT_EQ(probe().presetBox().getText(), "Acid");
    EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 2.0f);
}

// A pipe or a device among the custom presets is not listed, and nothing the window does with the
// folder opens one: opening a pipe waits for a writer for good, and the window with it. The pipe
// sorts first, where showing the list, Rename and Delete would choose it.
TEST_F(PresetWindow, TheCustomListLeavesOutPipesAndDevices)
{
    putPreset("Acid", stateWith({ { ParamIDs::tune, 2.0f } }));
    putPreset("Zap", stateWith({ { ParamIDs::tune, 3.0f } }));
    const NamedPipe pipe(folder.getChildFile("0 pipe.quarvopreset"));
    ASSERT_TRUE(pipe.exists());
    ASSERT_TRUE(
        juce::File("/dev/null").createSymbolicLink(folder.getChildFile("1 null.quarvopreset"), false));
    openWindow();

    choose(probe().genreBox(), customPresetsId);
    EXPECT_EQ(itemsOf(probe().presetBox()), (std::vector<juce::String> { "Acid", "Zap" }));
    EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 2.0f);

    choose(probe().presetBox(), 2);
    editor().renamePresetClicked();
    answerPrompt("Bass");
    MessageLoop::drain();
    EXPECT_EQ(itemsOf(probe().presetBox()), (std::vector<juce::String> { "Acid", "Bass" }));
    editor().deletePresetClicked();
    ASSERT_NO_FATAL_FAILURE(answerConfirmation("Delete Preset", 1));
    MessageLoop::drain();
    EXPECT_EQ(itemsOf(probe().presetBox()), std::vector<juce::String> { "Bass" });
    EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 3.0f);

    // "Load" of the pipe itself: refused without opening it.
    processor.setParamNormalized(ParamIDs::tune, 5.0f);
    probe().loadChosenFile(pipe.file);
    EXPECT_FLOAT_EQ(plain(ParamIDs::tune), 5.0f);
    EXPECT_FALSE(pipe.wasOpened());
}

TEST_F(PresetWindow, AnEmptyCustomListOffersNothing)
{
    openWindow();
    choose(probe().genreBox(), customPresetsId);
    const auto before = normalisedValues(processor);

    EXPECT_EQ(probe().presetBox().getNumItems(), 0);
    EXPECT_EQ(probe().presetBox().getSelectedId(), 0);
    EXPECT_TRUE(probe().renameButton().isEnabled());
    EXPECT_TRUE(probe().deleteButton().isEnabled());
    probe().prevPresetButton().onClick();
    probe().nextPresetButton().onClick();
    editor().renamePresetClicked();
    editor().deletePresetClicked();
    MessageLoop::settle();
    EXPECT_EQ(probe().prompt(), nullptr);
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ(normalisedValues(processor), before);
}

TEST_F(PresetWindow, RememberedChoicesSurviveAWindowReopen)
{
    openWindow();
    choose(probe().genreBox(), 3);
    choose(probe().presetBox(), 4);
    const auto chosen = probe().presetBox().getText();
    closeWindow();

    const auto before = normalisedValues(processor);
    openWindow();
    MessageLoop::settle();
    EXPECT_EQ(probe().genreBox().getText(), "Afro House");
    EXPECT_EQ(probe().presetBox().getText(), chosen);
    EXPECT_EQ(normalisedValues(processor), before) << "reopening applies nothing";
    closeWindow();

    // Out of range: past the last genre is the custom list, below the first is the first.
    processor.presetGenreIndex = 17;
    openWindow();
    EXPECT_EQ(probe().genreBox().getText(), "Custom Presets");
    closeWindow();
    processor.presetGenreIndex = -3;
    openWindow();
    EXPECT_EQ(probe().genreBox().getSelectedId(), 1);
}
