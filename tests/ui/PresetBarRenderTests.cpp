/*
 * Writes PNG pictures of the editor's header rows and of each question the window asks over them,
 * checking only that each file exists. One window opened on a stored custom preset is rendered
 * whole and as its header strip, first on a factory genre, then on the custom list with the key
 * override on. At 75 % zoom, each question is then rendered three ways and answered before the
 * next one opens.
 */
#include "PresetWindowFixture.h"
#include "RenderToPng.h"

#include "core/ParamIDs.h"

#include <gtest/gtest.h>

// Pictures of the header's two rows and of the window's questions over it, to look at.
TEST_F(PresetWindow, RendersThePresetBarTheRandomizerRowAndTheirQuestions)
{
    putPreset("Night Drive", stateWith({ { ParamIDs::tune, 1.0f } }));
    openWindow();
    // At scale 2.0, this 1320 by 90 area becomes a 2640 by 180 image.
    const juce::Rectangle<int> header(0, 0, 1320, 90);

    EXPECT_TRUE(RenderToPng::writeComponent(editor(), "EditorWithPresetBar").existsAsFile());
    EXPECT_TRUE(
        RenderToPng::writeImage(editor().createComponentSnapshot(header, true, 2.0f), "PresetBarFactory")
            .existsAsFile());

    choose(probe().genreBox(), customPresetsId);
    probe().keyOverrideButton().setToggleState(true, juce::sendNotificationSync);
    EXPECT_TRUE(
        RenderToPng::writeImage(editor().createComponentSnapshot(header, true, 2.0f), "PresetBarCustom")
            .existsAsFile());

    // Each question over the whole window, at 100 % and as the window shows it at 75 %, and its
    // card close up.
    window->window->setZoomPercent(75);
    const auto render = [this](const juce::String& name) {
        ASSERT_NE(probe().prompt(), nullptr);
        EXPECT_TRUE(RenderToPng::writeComponent(editor(), "Editor" + name).existsAsFile());
        EXPECT_TRUE(RenderToPng::writeComponent(*window->window, "Window75" + name).existsAsFile());
        // The card's area, grown by 16 pixels on every side, so the image is 32 pixels wider and
        // taller than the card at scale 1.
        const auto card = PromptOverlay::layoutFor(probe().prompt()->getQuestion(), editor().getWidth(),
                                                   editor().getHeight())
                              .card.expanded(16);
        EXPECT_TRUE(
            RenderToPng::writeImage(editor().createComponentSnapshot(card, true, 2.0f), name).existsAsFile());
        probe().promptAnswered(0);
    };
    editor().renamePresetClicked();
    render("PresetNamePrompt");
    editor().deletePresetClicked();
    render("PresetDeleteConfirmation");
    const auto existing = juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                              .getChildFile("A folder with a long name for presets")
                              .getChildFile("Existing.quarvopreset");
    // The file is made first, so that saving to it raises the replace question rendered next.
    ASSERT_TRUE(existing.create());
    probe().saveToChosenFile(existing);
    render("PresetReplaceQuestion");
}
