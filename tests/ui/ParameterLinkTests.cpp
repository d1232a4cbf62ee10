// Every kind of control the window binds to a parameter (a slider over a continuous or a
// whole-number parameter, a switch, a choice box), through its parameter link: what the host's
// automation on its audio thread does to the control (it shows on the next tick, at most once per
// tick, the last value, the stored default for NaN), what a change on the message thread does
// (shows at once, with the control's own handler run), and what the user's change writes (the
// parameter, as one gesture: a click, a choice, a key, a drag).

#include "WidgetFixture.h"
#include "support/MessageLoop.h"
#include "support/RenderFixture.h"
#include "support/SyntheticMouse.h"
#include "support/TimerRounds.h"

#include "core/ChoiceLists.h"
#include "core/ParamIDs.h"
#include "ui/controls/ButtonParameterLink.h"
#include "ui/controls/ComboBoxParameterLink.h"
#include "ui/controls/SliderParameterLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace
{
enum class Control
{
    slider,
    toggle,
    choiceBox
};

struct LinkCase
{
    const char* name;
    const juce::String& parameterId;
    Control control;
    // Two values the host sends (plain), each shown differently by the control; the last is not
    // the parameter's default.
    float firstPlain, lastPlain;
};

void PrintTo(const LinkCase& c, std::ostream* out)
{
    *out << c.name;
}

const LinkCase linkCases[] {
    { "ContinuousKnob", ParamIDs::filterACutoff, Control::slider, 500.0f, 4000.0f },
    { "WholeNumberSlider", ParamIDs::patternLength, Control::slider, 16.0f, 32.0f },
    { "Switch", ParamIDs::osc2Enabled, Control::toggle, 0.0f, 1.0f },
    { "ChoiceBox", ParamIDs::subOctave, Control::choiceBox, 0.0f, 2.0f },
};

// What the parameter hears: each gesture's start and end, and each value, in order.
class GestureRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureRecorder(juce::AudioProcessorParameter& p)
        : parameter(p)
    {
        parameter.addListener(this);
    }
    ~GestureRecorder() override { parameter.removeListener(this); }

    std::vector<juce::String> events;

private:
    void parameterValueChanged(int, float value) override { events.push_back(juce::String(value, 3)); }
    void parameterGestureChanged(int, bool starting) override
    {
        events.push_back(starting ? "begin" : "end");
    }

    juce::AudioProcessorParameter& parameter;
};

class LinkedControl : public ::testing::TestWithParam<LinkCase>
{
protected:
    void SetUp() override
    {
        switch (GetParam().control)
        {
            case Control::slider:
            {
                auto& slider = host.hold(std::make_unique<juce::Slider>(), { 10, 10, 200, 30 });
                link = std::make_unique<SliderParameterLink>(parameter, slider);
                control = &slider;
                slider.onValueChange = [this] { ++handlerRuns; };
                break;
            }
            case Control::toggle:
            {
                auto& toggle = host.hold(std::make_unique<juce::ToggleButton>("On"), { 10, 10, 80, 24 });
                link = std::make_unique<ButtonParameterLink>(parameter, toggle);
                control = &toggle;
                toggle.onClick = [this] { ++handlerRuns; };
                break;
            }
            case Control::choiceBox:
            {
                auto& box = host.hold(std::make_unique<juce::ComboBox>(), { 10, 10, 120, 24 });
                box.addItemList(juce::StringArray(ChoiceLists::subOctaves, 3), 1);
                link = std::make_unique<ComboBoxParameterLink>(parameter, box);
                control = &box;
                box.onChange = [this] { ++handlerRuns; };
                break;
            }
        }
        host.setVisible(true);
    }

    void TearDown() override { link.reset(); }

    // The value the control shows, as the parameter's normalised value.
    float shown() const
    {
        if (auto* slider = dynamic_cast<juce::Slider*>(control))
            return parameter.convertTo0to1(static_cast<float>(slider->getValue()));
        if (auto* toggle = dynamic_cast<juce::Button*>(control))
            return toggle->getToggleState() ? 1.0f : 0.0f;
        const auto& box = *dynamic_cast<juce::ComboBox*>(control);
        return static_cast<float>(box.getSelectedItemIndex()) / static_cast<float>(box.getNumItems() - 1);
    }

    // The user's change of the control to show `normalised`, as a click, a choice in the list or a
    // key does it.
    void changeAsTheUser(float normalised)
    {
        if (auto* slider = dynamic_cast<juce::Slider*>(control))
            slider->setValue(parameter.convertFrom0to1(normalised), juce::sendNotificationSync);
        else if (auto* toggle = dynamic_cast<juce::Button*>(control))
            toggle->setToggleState(normalised >= 0.5f, juce::sendNotificationSync);
        else
        {
            auto& box = *dynamic_cast<juce::ComboBox*>(control);
            box.setSelectedItemIndex(juce::roundToInt(normalised * static_cast<float>(box.getNumItems() - 1)),
                                     juce::sendNotificationSync);
        }
    }

    // One of the case's values, away from the parameter's default.
    float notTheDefault() const { return first != parameter.getDefaultValue() ? first : last; }

    // As a host's client does with the block's automation, on the audio thread.
    void setAsTheHostDoes(float normalised)
    {
        parameter.setValue(normalised);
        parameter.sendValueChangedMessageToListeners(normalised);
    }

    RenderFixture fixture;
    juce::RangedAudioParameter& parameter = *fixture.proc().parameters.getParameter(GetParam().parameterId);
    // The case's two values, normalised.
    const float first = parameter.convertTo0to1(GetParam().firstPlain);
    const float last = parameter.convertTo0to1(GetParam().lastPlain);
    WidgetHost host;
    juce::Component* control = nullptr;
    std::unique_ptr<ParameterLink> link;
    int handlerRuns = 0;
};
} // namespace

TEST_P(LinkedControl, ShowsTheHostsAutomationOnTheNextTickAtMostOncePerTick)
{
    ASSERT_NE(last, parameter.getDefaultValue());
    const TimerRounds ticks;
    const int runsBefore = handlerRuns;
    std::atomic<bool> played { false };
    std::thread audio([&] {
        for (int block = 0; block < 300; ++block)
        {
            setAsTheHostDoes(block % 2 == 0 ? first : last);
            std::this_thread::sleep_for(std::chrono::microseconds(700));
        }
        setAsTheHostDoes(last);
        played = true;
    });
    EXPECT_EQ(shown(), parameter.getDefaultValue()) << "nothing shows before a tick";
    MessageLoop::waitUntil([&played] { return played.load(); }, "the host's blocks");
    audio.join();
    MessageLoop::settle();

    EXPECT_NEAR(shown(), last, 1e-4f);
    EXPECT_GE(handlerRuns - runsBefore, 1) << "the control's own handler hears of a value shown";
    EXPECT_LE(handlerRuns - runsBefore, ticks.fewest()) << "the control changed more often than it ticked";
}

TEST_P(LinkedControl, ShowsTheDefaultStoredForTheHostsNaN)
{
    parameter.setValueNotifyingHost(notTheDefault());
    ASSERT_NE(shown(), parameter.getDefaultValue());
    std::thread([this] { setAsTheHostDoes(std::numeric_limits<float>::quiet_NaN()); }).join();
    MessageLoop::settle();
    EXPECT_EQ(shown(), parameter.getDefaultValue());
    EXPECT_EQ(parameter.getValue(), parameter.getDefaultValue());
}

TEST_P(LinkedControl, ShowsAChangeOnTheMessageThreadAtOnceAndDoesNotWriteItBack)
{
    const GestureRecorder heard(parameter);
    parameter.setValueNotifyingHost(notTheDefault());
    EXPECT_NEAR(shown(), notTheDefault(), 1e-4f);
    parameter.setValueNotifyingHost(parameter.getDefaultValue());
    EXPECT_NEAR(shown(), parameter.getDefaultValue(), 1e-4f);
    EXPECT_EQ(handlerRuns, 2);
    EXPECT_EQ(heard.events.size(), 2u) << "only the two changes made, no gesture, nothing written back";
}

// A click, a choice or a key is one gesture; a value the parameter holds already is not written
// again. A slider's drag is one gesture, however many values it passes.
TEST_P(LinkedControl, WritesTheUsersChangeAsOneGesture)
{
    const GestureRecorder heard(parameter);
    const float chosen = notTheDefault();
    changeAsTheUser(chosen);
    EXPECT_NEAR(parameter.getValue(), chosen, 1e-4f);
    EXPECT_EQ(heard.events,
              (std::vector<juce::String> { "begin", juce::String(parameter.getValue(), 3), "end" }));

    changeAsTheUser(chosen);
    EXPECT_EQ(heard.events.size(), 3u) << "the value it holds is not written again";

    auto* slider = dynamic_cast<juce::Slider*>(control);
    if (slider == nullptr)
        return;
    const auto y = static_cast<float>(slider->getHeight()) / 2.0f;
    SyntheticMouse::gesture(*slider, { 10.0f, y }, { { 60.0f, y }, { 120.0f, y }, { 180.0f, y } });
    ASSERT_GE(heard.events.size(), 6u);
    EXPECT_EQ(heard.events[3], "begin");
    EXPECT_EQ(heard.events.back(), "end");
    EXPECT_EQ(std::count(heard.events.begin(), heard.events.end(), "begin"), 2);
}

INSTANTIATE_TEST_SUITE_P(Table, LinkedControl, ::testing::ValuesIn(linkCases),
                         [](const ::testing::TestParamInfo<LinkCase>& testCase) {
                             return testCase.param.name;
                         });
