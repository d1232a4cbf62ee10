#include "EditorFixture.h"

#include <gtest/gtest.h>

using EditorFixture::OpenWindow;

namespace
{
float plain(QuarvoAudioProcessor& processor, const juce::String& id)
{
    return processor.parameters.getRawParameterValue(id)->load();
}

// Every parameter's plain value, in layout order.
std::vector<float> snapshot(QuarvoAudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            values.push_back(ranged->convertFrom0to1(ranged->getValue()));
    return values;
}

// A parameter the first factory preset sets to a value other than its default, and that value.
std::pair<juce::String, float> firstPresetChange(QuarvoAudioProcessor& processor)
{
    for (const auto& [id, value] : processor.factoryPresets.front().values)
        if (auto* parameter = processor.parameters.getParameter(id))
            if (std::abs(parameter->convertFrom0to1(parameter->getDefaultValue()) - value) > 0.01f)
                return { id, value };
    return {};
}

class FirstRun : public ::testing::Test
{
protected:
    void SetUp() override { EditorFixture::forgetPreferences(); }
};
} // namespace

TEST_F(FirstRun, AFreshInstanceGetsTheFirstPresetTheDefaultZoomAndTheGuide)
{
    QuarvoAudioProcessor processor;
    const auto [id, value] = firstPresetChange(processor);
    ASSERT_TRUE(id.isNotEmpty());

    OpenWindow open(processor);
    EXPECT_NEAR(plain(processor, id), value, 1e-3f) << id;
    EXPECT_EQ(Preferences::readZoomPercent(), 75);
    ASSERT_NE(open.probe().onboarding(), nullptr);
    EXPECT_EQ(open.probe().onboarding()->getBounds(), open.editor().getLocalBounds());
    // 75 % fits the 1920 x 1080 test display.
    EXPECT_EQ(open.window->getWidth(), 990);
    EXPECT_EQ(open.window->getHeight(), 730);
    EXPECT_EQ(open.probe().zoomBox().getSelectedId(), 4);

    // The second opening finds the preferences: nothing is applied or shown.
    open.close();
    processor.setParamNormalized(id, processor.parameters.getParameter(id)->convertFrom0to1(0.0f));
    const auto before = snapshot(processor);
    OpenWindow again(processor);
    EXPECT_EQ(snapshot(processor), before);
    EXPECT_EQ(again.probe().onboarding(), nullptr);
}

TEST_F(FirstRun, KeepsAStateTheHostRestored)
{
    QuarvoAudioProcessor saved;
    saved.setParamNormalized("tune", 5.0f);
    saved.setParamNormalized("filterACutoff", 1234.0f);
    juce::MemoryBlock blob;
    saved.getStateInformation(blob);

    QuarvoAudioProcessor processor;
    processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
    const auto restored = snapshot(processor);

    OpenWindow open(processor);
    EXPECT_EQ(snapshot(processor), restored);
    EXPECT_FLOAT_EQ(plain(processor, "tune"), 5.0f);
    // Still a first start in every other way.
    EXPECT_EQ(Preferences::readZoomPercent(), 75);
    EXPECT_NE(open.probe().onboarding(), nullptr);
}

TEST_F(FirstRun, AnUnwritablePreferencesFileRepeatsTheGuideButNotThePreset)
{
    // A folder in the file's place: the zoom can never be stored.
    EditorFixture::blockPreferencesFile();

    QuarvoAudioProcessor processor;
    const auto [id, value] = firstPresetChange(processor);
    {
        OpenWindow open(processor);
        EXPECT_NEAR(plain(processor, id), value, 1e-3f);
        EXPECT_NE(open.probe().onboarding(), nullptr);
    }

    // The user's edits survive the next opening of the same instance.
    processor.setParamNormalized(id, processor.parameters.getParameter(id)->convertFrom0to1(0.0f));
    const auto edited = snapshot(processor);
    OpenWindow again(processor);
    EXPECT_EQ(snapshot(processor), edited);
    EXPECT_NE(again.probe().onboarding(), nullptr);
    EXPECT_TRUE(Preferences::prefsFile().isDirectory());
}
