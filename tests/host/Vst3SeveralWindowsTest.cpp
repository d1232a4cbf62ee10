#include "BundleInstance.h"
#include "ScreenOfItsOwn.h"
#include "core/ParamIDs.h"
#include "core/PluginProcessor.h"
#include "support/EditorProbe.h"
#include "support/HostXErrors.h"
#include "support/JuceTestEnvironment.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"
#include "support/XTestInput.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/Preferences.h"
#include "ui/editor/ZoomableEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Three instances of the built bundle, their windows open side by side through JUCE's VST3
// hosting (which embeds each view in a window of its own, as a Linux host does, and takes the
// window the plug-in makes in it for its XEmbed client), with the real pointer moved and the wheel
// turned through the X server over a knob of each in turn: only that instance's parameter moves.
// Then the host hides the three windows, as a host hides windows the user closed, and shows them
// again: each plug-in window rests off the desktop and comes back into the X window it had in the
// host's, and the wheel still reaches the instance under the pointer. The bundle's instances share
// one copy of the framework, as they do in any host. The host's X error handler fails the test on
// any X error of the process. The pointer belongs to the whole screen, so the checks run in a
// fresh run of this program on a screen of its own (ScreenOfItsOwn.h), where no other test's
// window lies under it.
namespace
{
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

using Windows = std::vector<std::unique_ptr<juce::AudioProcessorEditor>>;

// The windows the plug-in made in the host's: in each host window, in the window the host embeds
// the view in.
std::vector<unsigned long> plugInWindows(const XlibAtRunTime& host, const Windows& windows)
{
    std::vector<unsigned long> found;
    for (const auto& window : windows)
        for (const auto embedding :
             host.children(reinterpret_cast<unsigned long>(window->getPeer()->getNativeHandle())))
            for (const auto plugIn : host.children(embedding))
                found.push_back(plugIn);
    return found;
}

// Hides the host's windows and shows them again, each for a few rounds of the host's own clock,
// until `cameBack` holds.
template <typename Condition>
void hideAndShowUntil(const Windows& windows, Condition&& cameBack, const std::string& what)
{
    struct Clock : juce::Timer
    {
        void timerCallback() override { ++rounds; }
        int rounds = 0;
    } clock;
    clock.startTimer(100);
    bool hidden = false;
    int lastSwitch = 0;
    MessageLoop::waitUntil(
        [&] {
            if (!hidden && cameBack())
                return true;
            if (clock.rounds >= lastSwitch + 4)
            {
                hidden = !hidden;
                lastSwitch = clock.rounds;
                for (const auto& window : windows)
                    window->setVisible(!hidden);
            }
            return false;
        },
        what);
}
} // namespace

TEST(Vst3SeveralWindows, TheWheelTurnsTheKnobOfTheInstanceUnderThePointerAndNoXErrorReachesTheHost)
{
    if (!onAScreenOfItsOwn())
    {
        runOnAScreenOfItsOwn();
        return;
    }

    TemporaryHome home;
    ASSERT_TRUE(Preferences::writeZoomPercent(50));
    XlibAtRunTime host;
    XTestInput pointer(host);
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

    const auto wheelReachesTheInstanceUnderThePointer = [&] {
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
    };
    wheelReachesTheInstanceUnderThePointer();

    // The framework writes its window's properties as it makes the window: a property the host
    // takes away is back once the plug-in's window went back on the desktop after a rest.
    const auto inTheHostsWindows = plugInWindows(host, windows);
    ASSERT_EQ(inTheHostsWindows.size(), windows.size());
    const auto writtenAsMade = host.atom("_NET_WM_PID");
    for (const auto window : inTheHostsWindows)
        host.removeProperty(window, writtenAsMade);
    hideAndShowUntil(
        windows,
        [&] {
            return std::all_of(inTheHostsWindows.begin(), inTheHostsWindows.end(),
                               [&](unsigned long w) { return host.hasProperty(w, writtenAsMade); });
        },
        "every plug-in window to rest off the desktop and come back");
    MessageLoop::settle();
    EXPECT_EQ(plugInWindows(host, windows), inTheHostsWindows) << "the host's windows hold other windows";
    wheelReachesTheInstanceUnderThePointer();

    windows.clear();
    instances.clear();
    MessageLoop::settle();
    EXPECT_EQ(HostXErrors::count(), 0) << HostXErrors::reached();
}
