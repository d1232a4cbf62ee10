#include "BundleInstance.h"
#include "core/ParamIDs.h"
#include "core/PluginProcessor.h"
#include "support/EditorProbe.h"
#include "support/HostXErrors.h"
#include "support/JuceTestEnvironment.h"
#include "support/MessageLoop.h"
#include "support/ScreenOfSize.h"
#include "support/TemporaryHome.h"
#include "support/XTestPointer.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/Preferences.h"
#include "ui/editor/ZoomableEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Three instances of the built bundle, their windows open side by side through JUCE's VST3
// hosting (which embeds each view in a window of its own, as a Linux host does), with the real
// pointer moved and the wheel turned through the X server over a knob of each in turn: only that
// instance's parameter moves. The bundle's instances share one copy of the framework, as they do
// in any host. The host's X error handler fails the test on any X error of the process. The
// pointer belongs to the whole screen, so the checks run in a fresh run of this program on a
// screen of its own (support/ScreenOfSize.h), where no other test's window lies under it.
namespace
{
// Set in the run of this program on its own screen.
constexpr char ownScreenVariable[] = "ZELKOR_OWN_SCREEN";

// Where oscillator 1's Decay knob's dial lies in a window at the saved zoom, from the editor's own
// layout.
juce::Point<int> knobInWindow()
{
    QuarvoAudioProcessor local;
    std::unique_ptr<ZoomableEditor> window(dynamic_cast<ZoomableEditor*>(local.createEditor()));
    auto& editor = dynamic_cast<QuarvoAudioProcessorEditor&>(window->getContent());
    auto& knob = EditorProbe { editor }.osc1DecayKnob();
    return window->getLocalPoint(&knob, knob.getDial().centre).roundToInt();
}
} // namespace

TEST(Vst3SeveralWindows, TheWheelTurnsTheKnobOfTheInstanceUnderThePointerAndNoXErrorReachesTheHost)
{
    if (std::getenv(ownScreenVariable) == nullptr)
    {
        ScreenOfSize screen(1920, 1080);
        ASSERT_FALSE(screen.display().empty()) << "no Xvfb";
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter =
            std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
        EXPECT_EQ(screen.runThisProgram(
                      { filter }, { "DISPLAY=" + screen.display(), std::string(ownScreenVariable) + "=1" }),
                  0)
            << "the checks on a screen of their own failed (their output is above)";
        return;
    }

    TemporaryHome home;
    ASSERT_TRUE(Preferences::writeZoomPercent(50));
    XlibAtRunTime host;
    XTestPointer pointer(host);
    ASSERT_TRUE(pointer.available()) << "no XTEST on this X server";
    const HostXErrors hostErrors(host);
    const auto knob = knobInWindow();

    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    std::vector<std::unique_ptr<juce::AudioProcessorEditor>> windows;
    for (int i = 0; i < 3; ++i)
    {
        instances.push_back(bundleInstance());
        ASSERT_NE(instances.back(), nullptr);
        windows.push_back(shownEditor(*instances.back()));
        ASSERT_NE(windows.back(), nullptr);
    }
    // The host places the windows once they are open.
    for (size_t i = 0; i < windows.size(); ++i)
        windows[i]->setTopLeftPosition(static_cast<int>(i) * 680, 100);
    MessageLoop::settle();

    const auto values = [&] {
        std::vector<float> v;
        for (auto& instance : instances)
            v.push_back(hostParameter(*instance, ParamIDs::osc1Decay).getValue());
        return v;
    };

    // A click in the last window first, as a user's last click leaves it.
    const auto last = windows.back()->getScreenPosition() + juce::Point<int>(20, 20);
    pointer.moveTo(last.x, last.y);
    pointer.press();
    pointer.release();
    MessageLoop::drain();

    for (const size_t target : { 0u, 2u, 1u })
    {
        SCOPED_TRACE("instance " + std::to_string(target + 1));
        const auto at = windows[target]->getScreenPosition() + knob;
        for (int dx = -12; dx <= 0; dx += 3)
            pointer.moveTo(at.x + dx, at.y);
        const auto before = values();
        pointer.turnWheel(before[target] > 0.5f ? -6 : 6);
        MessageLoop::waitUntil([&] { return values()[target] != before[target]; },
                               "the wheel to reach instance " + std::to_string(target + 1));
        MessageLoop::drain();
        const auto after = values();
        for (size_t other = 0; other < instances.size(); ++other)
        {
            if (other != target)
            {
                EXPECT_EQ(after[other], before[other]) << "the wheel moved instance " << other + 1;
            }
        }
    }

    windows.clear();
    instances.clear();
    MessageLoop::settle();
    EXPECT_EQ(HostXErrors::count(), 0) << HostXErrors::reached();
}
