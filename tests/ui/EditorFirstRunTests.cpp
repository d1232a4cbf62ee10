#include "EditorFixture.h"
#include "core/ParamIDs.h"
#include "support/ProcessorHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <thread>

using EditorFixture::OpenWindow;
using testing_support::firstPresetChange;
using testing_support::plain;

namespace
{
// Every parameter's plain value, in layout order.
std::vector<float> snapshot(QuarvoAudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            values.push_back(ranged->convertFrom0to1(ranged->getValue()));
    return values;
}

// The files in the settings folder, with their paths below it.
juce::StringArray settingsFiles()
{
    juce::StringArray names;
    const auto folder = Preferences::settingsFolder();
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, true))
        names.add(file.getRelativePathFrom(folder));
    return names;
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
    open.show();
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
    again.show();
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
    open.show();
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
        open.show();
        EXPECT_NEAR(plain(processor, id), value, 1e-3f);
        EXPECT_NE(open.probe().onboarding(), nullptr);
    }

    // The user's edits survive the next opening of the same instance.
    processor.setParamNormalized(id, processor.parameters.getParameter(id)->convertFrom0to1(0.0f));
    const auto edited = snapshot(processor);
    OpenWindow again(processor);
    again.show();
    EXPECT_EQ(snapshot(processor), edited);
    EXPECT_NE(again.probe().onboarding(), nullptr);
    EXPECT_TRUE(Preferences::prefsFile().isDirectory());
}

// A value set since the instance was made, by the host on its UI thread or in its automation on
// the audio thread, or sent as NaN to a parameter that already held its default, is the user's
// sound (as set from a host's generic view of the parameters): the first start keeps it, and is a
// first start in every other way.
struct TouchCase
{
    const char* name;
    // Changes one parameter of the fresh instance as the case says.
    std::function<void(QuarvoAudioProcessor&)> touch;
};

void PrintTo(const TouchCase& c, std::ostream* out)
{
    *out << c.name;
}

// A host sets a value as the framework's client does: stored, then announced.
void setAsTheHostDoes(QuarvoAudioProcessor& processor, const juce::String& id, float normalised)
{
    auto& parameter = *processor.parameters.getParameter(id);
    parameter.setValue(normalised);
    parameter.sendValueChangedMessageToListeners(normalised);
}

const TouchCase touchCases[] {
    { "ValueSetOnTheHostsUiThread",
      [](QuarvoAudioProcessor& p) { setAsTheHostDoes(p, ParamIDs::volume, 0.5f); } },
    { "AutomationOnTheAudioThread",
      [](QuarvoAudioProcessor& p) {
          std::thread([&p] { setAsTheHostDoes(p, ParamIdBuilder::step(0, StepField::gate), 1.0f); }).join();
      } },
    { "NaNSentToAParameterAtItsDefault",
      [](QuarvoAudioProcessor& p) {
          std::thread([&p] {
              setAsTheHostDoes(p, ParamIDs::seqBpm, std::numeric_limits<float>::quiet_NaN());
          }).join();
      } },
};

class FirstRunAfterATouch : public FirstRun, public ::testing::WithParamInterface<TouchCase>
{
};

TEST_P(FirstRunAfterATouch, KeepsEveryValueSetSinceTheInstanceWasMade)
{
    QuarvoAudioProcessor processor;
    GetParam().touch(processor);
    const auto touched = snapshot(processor);

    OpenWindow open(processor);
    open.show();
    MessageLoop::settle();
    EXPECT_EQ(snapshot(processor), touched);
    EXPECT_EQ(Preferences::readZoomPercent(), 75);
    EXPECT_NE(open.probe().onboarding(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstRunAfterATouch, ::testing::ValuesIn(touchCases),
                         [](const ::testing::TestParamInfo<TouchCase>& testCase) {
                             return testCase.param.name;
                         });

// Hosts build editors they never show: to ask whether there is one, or while loading a session.
TEST_F(FirstRun, AnEditorNeverShownLeavesTheInstanceAndTheSettingsFolderAsTheyWere)
{
    QuarvoAudioProcessor processor;
    const auto [id, value] = firstPresetChange(processor);
    const auto before = snapshot(processor);
    {
        OpenWindow built(processor);
        MessageLoop::settle();
        EXPECT_EQ(built.probe().onboarding(), nullptr);
        // Sized as a first start would show it, should the host show it after all.
        EXPECT_EQ(built.window->getWidth(), 990);
        EXPECT_EQ(built.window->getHeight(), 730);
    }
    MessageLoop::drain();
    EXPECT_EQ(snapshot(processor), before);
    EXPECT_EQ(settingsFiles(), juce::StringArray());

    // The first window the host does show is the first start, with the card over it once.
    OpenWindow shown(processor);
    EXPECT_EQ(shown.probe().onboarding(), nullptr);
    shown.show();
    EXPECT_NEAR(plain(processor, id), value, 1e-3f) << id;
    EXPECT_EQ(Preferences::readZoomPercent(), 75);
    ASSERT_NE(shown.probe().onboarding(), nullptr);
    const auto* card = shown.probe().onboarding();
    shown.window->setVisible(false);
    shown.window->setVisible(true);
    EXPECT_EQ(shown.probe().onboarding(), card) << "shown again, the window shows the card it has";
}
