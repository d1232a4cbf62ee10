#include "PresetWindowFixture.h"
#include "RenderToPng.h"

#include "core/ParamIDs.h"

#include <gtest/gtest.h>

// Pictures of the header's two rows, the name prompt and the delete confirmation, to look at.
TEST_F(PresetWindow, RendersThePresetBarTheRandomizerRowAndTheirDialogs)
{
    putPreset("Night Drive", stateWith({ { ParamIDs::tune, 1.0f } }));
    openWindow();
    auto& e = editor();
    const juce::Rectangle<int> header(0, 0, 1320, 90);

    EXPECT_TRUE(RenderToPng::writeComponent(e, "EditorWithPresetBar").existsAsFile());
    EXPECT_TRUE(RenderToPng::writeImage(e.createComponentSnapshot(header, true, 2.0f), "PresetBarFactory")
                    .existsAsFile());

    choose(e.genreBox, customPresetsId);
    e.keyOverrideButton.setToggleState(true, juce::sendNotificationSync);
    EXPECT_TRUE(RenderToPng::writeImage(e.createComponentSnapshot(header, true, 2.0f), "PresetBarCustom")
                    .existsAsFile());

    e.renamePresetClicked();
    ASSERT_NE(e.nameDialog, nullptr);
    EXPECT_TRUE(RenderToPng::writeComponent(*e.nameDialog, "PresetNamePrompt", 2.0f).existsAsFile());
    e.nameDialogFinished(0);

    e.deletePresetClicked();
    auto* manager = juce::ModalComponentManager::getInstance();
    ASSERT_EQ(manager->getNumModalComponents(), 1);
    EXPECT_TRUE(RenderToPng::writeComponent(*manager->getModalComponent(0), "PresetDeleteConfirmation", 2.0f)
                    .existsAsFile());
}
