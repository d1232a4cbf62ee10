#include "BundleInstance.h"
#include "core/PluginProcessor.h"
#include "support/JuceTestEnvironment.h"
#include "support/MessageLoop.h"
#include "support/ProcessorHelpers.h"
#include "support/TemporaryHome.h"
#include "ui/editor/Preferences.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <string>

// The plug-in's window through JUCE's VST3 hosting, as a host opens it, with HOME pointing at a
// temporary folder so that the window's preferences never touch the user's own.

// Hosts build an editor to learn whether there is one, or while they load a session, and show
// one only later: the first start (first preset, stored zoom, getting-started card) belongs to
// the first window shown.
TEST(Vst3Editor, TheFirstWindowShownIsTheFirstStartNotAnEditorOnlyBuilt)
{
    TemporaryHome home;
    const auto prefs = home.path().getChildFile(".config/QuarvoClone/prefs.xml");
    auto instance = bundleInstance();
    ASSERT_NE(instance, nullptr);
    QuarvoAudioProcessor local;
    const auto [id, presetValue] = testing_support::firstPresetChange(local);
    ASSERT_TRUE(id.isNotEmpty());
    auto& parameter = hostParameter(*instance, id);
    const float presetNormalised = local.parameters.getParameter(id)->convertTo0to1(presetValue);
    const float before = parameter.getValue();

    EXPECT_TRUE(instance->hasEditor());
    {
        std::unique_ptr<juce::AudioProcessorEditor> built(instance->createEditor());
        ASSERT_NE(built, nullptr);
        // Sized for a first start (75 %), not a generic parameter list.
        EXPECT_EQ(built->getWidth(), 990);
        EXPECT_EQ(built->getHeight(), 730);
    }
    MessageLoop::drain();
    EXPECT_FALSE(home.path().getChildFile(".config/QuarvoClone").exists());
    EXPECT_EQ(parameter.getValue(), before);

    {
        auto shown = shownEditor(*instance);
        ASSERT_NE(shown, nullptr);
        MessageLoop::waitUntil([&] { return prefs.existsAsFile(); }, "the first start's preferences");
        MessageLoop::waitUntil([&] { return std::abs(parameter.getValue() - presetNormalised) < 1e-4f; },
                               "the first preset to reach the host");
        EXPECT_EQ(shown->getWidth(), 990);
        EXPECT_EQ(shown->getHeight(), 730);
    }
    const auto root = juce::parseXML(prefs);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getIntAttribute("uiScalePercent"), 75);

    // A later window is no first start: the user's value stays.
    parameter.setValueNotifyingHost(before);
    {
        auto again = shownEditor(*instance);
        ASSERT_NE(again, nullptr);
        MessageLoop::settle();
    }
    EXPECT_EQ(parameter.getValue(), before);
    EXPECT_EQ(juce::parseXML(prefs)->getIntAttribute("uiScalePercent"), 75);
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
