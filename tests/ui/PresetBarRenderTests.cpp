#include "PresetWindowFixture.h"
#include "RenderToPng.h"

#include "core/ParamIDs.h"

#include <gtest/gtest.h>

// Pictures of the header's two rows, the name prompt and the delete confirmation, to look at.
TEST_F(PresetWindow, RendersThePresetBarTheRandomizerRowAndTheirDialogs)
{
    putPreset("Night Drive", stateWith({ { ParamIDs::tune, 1.0f } }));
    openWindow();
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

    editor().renamePresetClicked();
    ASSERT_NE(probe().nameDialog(), nullptr);
    EXPECT_TRUE(RenderToPng::writeComponent(*probe().nameDialog(), "PresetNamePrompt", 2.0f).existsAsFile());
    probe().nameDialogFinished(0);

    editor().deletePresetClicked();
    auto* manager = juce::ModalComponentManager::getInstance();
    ASSERT_EQ(manager->getNumModalComponents(), 1);
    EXPECT_TRUE(RenderToPng::writeComponent(*manager->getModalComponent(0), "PresetDeleteConfirmation", 2.0f)
                    .existsAsFile());
}
