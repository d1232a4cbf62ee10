// The modulation panel in the plug-in window: a tab's drag runs in the editor, which is the
// drag-and-drop container, also through the zoom wrapper's scaling.

#include "EditorFixture.h"
#include "support/ProcessorHelpers.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>

namespace
{
TEST(ModSourcePanelInWindow, TabDragsRunInTheEditorAtTheWindowsZoom)
{
    EditorFixture::rememberZoom(75);
    QuarvoAudioProcessor processor;
    EditorFixture::OpenWindow open(processor);
    auto& editor = open.editor();
    const auto probe = open.probe();
    ASSERT_EQ(probe.modSourcePanel().getBounds(), juce::Rectangle<int>(16, 480, 1070, 208));

    const auto routingsBefore = testing_support::routingsOf(processor).size();
    DesktopMouse mouse(*open.window);
    const juce::Point<float> env1Tab { 630.5f, 20.0f }; // in the panel's own, unscaled pixels
    mouse.press(probe.modSourcePanel(), env1Tab);
    mouse.moveTo(probe.modSourcePanel(), env1Tab + juce::Point<float>(4.0f, 0.0f));
    ASSERT_TRUE(editor.isDragAndDropActive());
    EXPECT_EQ(editor.getCurrentDragDescription().toString(), "MOD:2");

    // Dropped where nothing takes it: no routing changes.
    mouse.moveTo(probe.modSourcePanel(), { 300.0f, 100.0f });
    mouse.release(probe.modSourcePanel(), { 300.0f, 100.0f });
    DesktopMouse::waitForDragToEnd(editor);
    EXPECT_FALSE(editor.isDragAndDropActive());
    EXPECT_EQ(testing_support::routingsOf(processor).size(), routingsBefore);
}
} // namespace
