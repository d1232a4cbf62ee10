#include "support/JuceTestEnvironment.h"
#include "support/TemporaryHome.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

// Opens the plug-in's window through JUCE's VST3 hosting, as a host does, with HOME pointing at a
// temporary folder so that the window's preferences never touch the user's own.
TEST(Vst3Editor, OpensItsOwnWindowAtTheFittedZoomAndRemembersIt)
{
    TemporaryHome home;

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, ZELKOR_VST3_BUNDLE_PATH);
    ASSERT_FALSE(found.isEmpty());
    juce::String error;
    auto instance = format.createInstanceFromDescription(*found[0], 44100.0, 512, error);
    ASSERT_NE(instance, nullptr) << error;

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(instance->createEditor());
        ASSERT_NE(editor, nullptr);
        // A first start: the 75 % zoom (990 x 730), not a generic parameter list.
        EXPECT_EQ(editor->getWidth(), 990);
        EXPECT_EQ(editor->getHeight(), 730);
    }

    const auto prefs = home.path().getChildFile(".config/QuarvoClone/prefs.xml");
    ASSERT_TRUE(prefs.existsAsFile());
    const auto root = juce::parseXML(prefs);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getIntAttribute("uiScalePercent"), 75);
}
