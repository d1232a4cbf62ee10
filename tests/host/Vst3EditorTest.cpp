#include "BundleInstance.h"

#include "support/JuceTestEnvironment.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"
#include "ui/editor/Preferences.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <string>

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

// A HiDPI host passes its display's scale through IPlugViewContentScaleSupport after the view
// exists; the plug-in's window then fits the 1920 x 1080 test screen in device pixels, and the
// saved zoom stays what the user chose.
TEST(Vst3Editor, RefitsTheSavedZoomToTheScreenAtTheScaleTheHostPasses)
{
    TemporaryHome home;
    ASSERT_TRUE(Preferences::writeZoomPercent(150));

    auto instance = bundleInstance();
    ASSERT_NE(instance, nullptr);

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(instance->createEditor());
        ASSERT_NE(editor, nullptr);
        // At scale 1: 105 %, the largest step of 5 that leaves 40 pixels of height free.
        EXPECT_EQ(editor->getWidth(), 1386);
        EXPECT_EQ(editor->getHeight(), 1022);

        const struct
        {
            float scale;
            int width;
            int height;
        } steps[] {
            { 2.0f, 1320, 974 },  // 50 %
            { 1.5f, 1287, 950 },  // 65 %
            { 1.0f, 1386, 1022 }, // 105 % again
        };
        for (const auto& step : steps)
        {
            editor->setScaleFactor(step.scale);
            MessageLoop::waitUntil(
                [&] { return editor->getWidth() == step.width && editor->getHeight() == step.height; },
                "the window refitted at scale " + std::to_string(step.scale));
            EXPECT_EQ(editor->getWidth(), step.width);
            EXPECT_EQ(editor->getHeight(), step.height);
        }
    }
    EXPECT_EQ(Preferences::readZoomPercent(), 150);
}
