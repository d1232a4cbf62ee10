/*
 * Tests for the window's randomizer row. They check the row's boxes and their defaults, and that a
 * click on Randomize runs the processor's randomizer with the genre and scope the boxes show. They
 * also check that only a click stores that choice in the processor, which the next window shows
 * again, and that the key-override controls follow their parameters both ways. The last test
 * checks that randomizing leaves the preset bar as it was. Results are compared with a second
 * processor, given the same seed and state, whose randomizer is called directly.
 */
#include "PresetWindowFixture.h"

#include "core/ParamIDs.h"

#include <gtest/gtest.h>

using testing_support::normalisedValues;

class RandomizerRow : public PresetWindow
{
protected:
    // Runs the button's click handler directly, with no mouse and no window on the screen.
    void randomize() { probe().randomizeButton().onClick(); }
};

TEST_F(RandomizerRow, AFreshRowShowsTheFirstGenreAndBoth)
{
    openWindow();
    EXPECT_EQ(
        itemsOf(probe().randomizeGenreBox()),
        (std::vector<juce::String> { "Acid House", "Tech House", "Afro House", "Techno", "Deep House" }));
    EXPECT_EQ(probe().randomizeGenreBox().getSelectedId(), 1);
    EXPECT_EQ(itemsOf(probe().randomizeScopeBox()),
              (std::vector<juce::String> { "Melody", "Rhythm", "Both" }));
    EXPECT_EQ(probe().randomizeScopeBox().getText(), "Both");
    EXPECT_EQ(probe().keyRootBox().getNumItems(), 12);
    // Item index 3 has ID 4, the ID the key test below picks for D#.
    EXPECT_EQ(probe().keyRootBox().getItemText(3), "D#");
    EXPECT_EQ(probe().keyScaleBox().getNumItems(), 12);
    EXPECT_EQ(probe().keyScaleBox().getItemText(5), "Natural Minor (Aeolian)");
    EXPECT_EQ(probe().keyOverrideButton().getButtonText(), "Key");
    EXPECT_EQ(probe().randomizeLabel().getText(), "Randomize");
    EXPECT_EQ(probe().randomizeGenreLabel().getText(), "Genre");
}

// The click hands the randomizer the genre's index and the scope the scope box stands for: the
// same draws from the same seed give the same patch as calling the randomizer directly.
TEST_F(RandomizerRow, TheClickRunsTheRandomizerWithTheChosenGenreAndScope)
{
    using Scope = QuarvoAudioProcessor::RandomizeScope;
    // The box IDs to select, then the genre index and scope the randomizer must be handed for
    // them.
    struct Case
    {
        int genreId, scopeId;
        int genreIndex;
        Scope scope;
    };
    // The genre index is the box ID less one ({ 4, ... } gives 3), and scope IDs 1, 2 and 3 are
    // Melody, Rhythm and Both. ID 0 means nothing is selected.
    const Case cases[] {
        { 4, 2, 3, Scope::Rhythm }, { 1, 1, 0, Scope::Melody },
        { 5, 3, 4, Scope::Both },   { 2, 0, 1, Scope::Both }, // no scope chosen: both
        { 0, 1, 0, Scope::Melody },                           // no genre chosen: the first
    };
    openWindow();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.genreId) + " " + juce::String(c.scopeId));
        // The direct processor starts from the same seed and a copy of the state that earlier
        // cases left, so only the randomizer call can make the two differ.
        QuarvoAudioProcessor direct;
        processor.random.setSeed(77);
        direct.random.setSeed(77);
        direct.setStateInformation(testing_support::saveState(processor).getData(),
                                   static_cast<int>(testing_support::saveState(processor).getSize()));

        // Without notifications only the box's selection changes, so the click alone carries the
        // choice to the processor.
        probe().randomizeGenreBox().setSelectedId(c.genreId, juce::dontSendNotification);
        probe().randomizeScopeBox().setSelectedId(c.scopeId, juce::dontSendNotification);
        randomize();
        direct.randomizePattern(c.scope, 1.0f, c.genreIndex);

        EXPECT_EQ(normalisedValues(processor), normalisedValues(direct));
        // The click stores the box IDs as they stand, 0 included.
        EXPECT_EQ(processor.randomizeGenreId, c.genreId);
        EXPECT_EQ(processor.randomizeScopeId, c.scopeId);
    }
}

TEST_F(RandomizerRow, OnlyAClickRemembersGenreAndScope)
{
    openWindow();
    // Genre ID 4 is "Techno" and scope ID 2 is "Rhythm", as the item lists show.
    choose(probe().randomizeGenreBox(), 4);
    choose(probe().randomizeScopeBox(), 2);
    randomize();
    closeWindow();

    openWindow();
    EXPECT_EQ(probe().randomizeGenreBox().getText(), "Techno");
    EXPECT_EQ(probe().randomizeScopeBox().getText(), "Rhythm");
    // Melody is chosen here without a click, so the next window must still show Rhythm.
    choose(probe().randomizeScopeBox(), 1);
    closeWindow();

    openWindow();
    EXPECT_EQ(probe().randomizeScopeBox().getText(), "Rhythm") << "changed without a click";
    closeWindow();

    // Stored IDs out of range: a genre past the last is the last, none below the first is the
    // first; a scope outside 1..3 leaves the scope box without a selection.
    processor.randomizeGenreId = 9;
    processor.randomizeScopeId = 7;
    openWindow();
    // Genre 9 is past the last of five items, so it shows the fifth.
    EXPECT_EQ(probe().randomizeGenreBox().getSelectedId(), 5);
    EXPECT_EQ(probe().randomizeScopeBox().getSelectedId(), 0);
    closeWindow();
    processor.randomizeGenreId = -2;
    openWindow();
    EXPECT_EQ(probe().randomizeGenreBox().getSelectedId(), 1);
}

TEST_F(RandomizerRow, TheKeyOverrideControlsSetTheKeyTheMelodyIsDrawnFrom)
{
    openWindow();
    // Synchronous notifications write the parameters before the checks below.
    probe().keyOverrideButton().setToggleState(true, juce::sendNotificationSync);
    // Each box ID is one above the parameter's plain value: root ID 4 gives 3 and scale ID 7 gives
    // 6.
    probe().keyRootBox().setSelectedId(4, juce::sendNotificationSync);  // D#
    probe().keyScaleBox().setSelectedId(7, juce::sendNotificationSync); // Dorian
    EXPECT_EQ(plain(ParamIDs::keyOverrideEnabled), 1.0f);
    EXPECT_EQ(plain(ParamIDs::keyOverrideRoot), 3.0f);
    EXPECT_EQ(plain(ParamIDs::keyOverrideScale), 6.0f);

    // The randomizer then draws the melody from D# Dorian, as when the key is set directly.
    QuarvoAudioProcessor direct;
    direct.setParamNormalized(ParamIDs::keyOverrideEnabled, 1.0f);
    direct.setParamNormalized(ParamIDs::keyOverrideRoot, 3.0f);
    direct.setParamNormalized(ParamIDs::keyOverrideScale, 6.0f);
    processor.random.setSeed(5);
    direct.random.setSeed(5);
    // Scope ID 1 is Melody, the scope of the direct call, and the default genre ID 1 is index 0.
    choose(probe().randomizeScopeBox(), 1);
    randomize();
    direct.randomizePattern(QuarvoAudioProcessor::RandomizeScope::Melody, 1.0f, 0);
    EXPECT_EQ(normalisedValues(processor), normalisedValues(direct));

    // The controls follow the parameters.
    processor.setParamNormalized(ParamIDs::keyOverrideScale, 11.0f);
    processor.setParamNormalized(ParamIDs::keyOverrideEnabled, 0.0f);
    EXPECT_EQ(probe().keyScaleBox().getText(), "Chromatic");
    EXPECT_FALSE(probe().keyOverrideButton().getToggleState());
}

TEST_F(RandomizerRow, RandomizingLeavesThePresetBarAlone)
{
    openWindow();
    // Genre box ID 2 is stored as presetGenreIndex 1, which the last check reads.
    choose(probe().genreBox(), 2);
    choose(probe().presetBox(), 4);
    const auto shown = probe().presetBox().getText();

    randomize();
    // Lets any deferred change reach the preset bar before it is checked.
    MessageLoop::settle();
    EXPECT_EQ(probe().genreBox().getSelectedId(), 2);
    EXPECT_EQ(probe().presetBox().getText(), shown);
    EXPECT_EQ(processor.lastPresetName, shown);
    EXPECT_FALSE(processor.lastPresetIsCustom);
    EXPECT_EQ(processor.presetGenreIndex, 1);
}
