// The keys go to the control the user last clicked, whatever popup list was open before: the
// framework gives the keyboard focus back, when its window gets the system's focus again, to the
// control that had it when the window lost it, and a list (a window of its own) takes the focus
// while it is open. The click on a knob that follows brings the window its focus back, after the
// knob took the keys: Up then resized the window from the zoom box, or Down loaded the next preset
// from the preset box, with nothing shown on the knob. Through the X server (XTEST), on the screen
// of Xvfb, with the click's press and release reaching the window together (a touchpad's tap, a
// busy host's batch of events) and apart. Whenever the window's focus comes back later (the host
// passes it on), the keys go to the control clicked or tabbed to last.

#include "BoxListOnTheScreen.h"
#include "PresetWindowFixture.h"
#include "support/XTestInput.h"
#include "support/XlibAtRunTime.h"

#include "core/ParamIDs.h"

#include <gtest/gtest.h>

namespace
{
enum class Popup
{
    zoomBox,
    presetBox
};

struct KeysCase
{
    const char* name;
    Popup popup;
    bool pressAndReleaseTogether;
    // The arrow typed on the knob, and which way it moves the knob.
    unsigned long arrow;
    int direction;
};

void PrintTo(const KeysCase& c, std::ostream* out)
{
    *out << c.name;
}

const KeysCase keysCases[] {
    { "ZoomBoxThenATapOnAKnob", Popup::zoomBox, true, XTestInput::upKey, 1 },
    { "ZoomBoxThenAClickOnAKnob", Popup::zoomBox, false, XTestInput::upKey, 1 },
    { "PresetBoxThenATapOnAKnob", Popup::presetBox, true, XTestInput::downKey, -1 },
    { "PresetBoxThenAClickOnAKnob", Popup::presetBox, false, XTestInput::downKey, -1 },
};
} // namespace

class KeysAfterAList : public PresetWindow, public ::testing::WithParamInterface<KeysCase>
{
protected:
    // Another window takes the system's focus, then the host gives it back to the plug-in's.
    void focusGoesAwayAndComesBack()
    {
        const XlibAtRunTime x;
        ASSERT_TRUE(x.connected());
        const auto elsewhere = x.newWindow(1700, 900, 100, 100);
        x.map(elsewhere);
        x.focus(elsewhere);
        ASSERT_TRUE(
            MessageLoop::waitUntil([] { return juce::Component::getCurrentlyFocusedComponent() == nullptr; },
                                   "the window to lose the focus"));
        auto* peer = window->window->getPeer();
        ASSERT_NE(peer, nullptr);
        x.focus(reinterpret_cast<unsigned long>(peer->getNativeHandle()));
        ASSERT_TRUE(
            MessageLoop::waitUntil([] { return juce::Component::getCurrentlyFocusedComponent() != nullptr; },
                                   "the window to get the focus back"));
        MessageLoop::settle();
    }

    void clickOn(XTestInput& input, const juce::Component& target, bool together)
    {
        const auto centre = target.getScreenBounds().getCentre();
        if (together)
        {
            input.tapAt(centre);
        }
        else
        {
            input.moveTo(centre);
            input.press();
            MessageLoop::settle();
            input.release();
        }
        MessageLoop::settle();
    }
};

TEST_P(KeysAfterAList, TheArrowsStepTheKnobClickedAfterIt)
{
    const auto& c = GetParam();
    XTestInput input;
    ASSERT_TRUE(input.available());
    showTwoCustomPresets();
    MessageLoop::settle();

    auto& box = c.popup == Popup::zoomBox ? probe().zoomBox() : probe().presetBox();
    ASSERT_NO_FATAL_FAILURE(touchTheFirstItemOfTheList(input, box));
    const auto windowSize = window->window->getBounds().getWidth();
    const auto preset = probe().presetBox().getText();
    const auto remembered = processor.lastPresetName;
    const float volume = plain(ParamIDs::volume);

    auto& knob = probe().volumeKnob().getSlider();
    clickOn(input, knob, c.pressAndReleaseTogether);
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), &knob) << "the knob has the keys";
    input.type(c.arrow);
    MessageLoop::settle();

    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), &knob);
    EXPECT_EQ(c.direction > 0, plain(ParamIDs::volume) > volume) << "the knob stepped";
    EXPECT_NE(plain(ParamIDs::volume), volume);
    EXPECT_EQ(window->window->getBounds().getWidth(), windowSize) << "the zoom stayed";
    EXPECT_EQ(probe().presetBox().getText(), preset) << "the preset stayed";
    EXPECT_EQ(processor.lastPresetName, remembered);
    EXPECT_FALSE(boxListOpen());

    const float stepped = plain(ParamIDs::volume);
    ASSERT_NO_FATAL_FAILURE(focusGoesAwayAndComesBack());
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), &knob) << "the focus came back to the knob";
    input.type(c.arrow);
    MessageLoop::settle();
    EXPECT_EQ(c.direction > 0, plain(ParamIDs::volume) > stepped) << "the knob stepped again";
    EXPECT_EQ(window->window->getBounds().getWidth(), windowSize);
    EXPECT_EQ(probe().presetBox().getText(), preset);
}

// Tab moves the keys on from a clicked knob, to the next control (past the text boxes of the
// knobs' values, which edit the text they have the keys for and close as the window loses the
// focus); they stay with the control tabbed to when the window loses the focus and gets it back.
TEST_F(KeysAfterAList, TheControlTabbedToKeepsTheKeysWhenTheFocusComesBack)
{
    XTestInput input;
    ASSERT_TRUE(input.available());
    openWindow();
    window->show();
    MessageLoop::settle();
    auto& knob = probe().volumeKnob().getSlider();
    clickOn(input, knob, true);
    ASSERT_EQ(juce::Component::getCurrentlyFocusedComponent(), &knob);
    const auto focusedControl = [&knob]() -> juce::Component* {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        const bool control = dynamic_cast<juce::Slider*>(focused) != nullptr
                             || dynamic_cast<juce::Button*>(focused) != nullptr
                             || dynamic_cast<juce::ComboBox*>(focused) != nullptr;
        return control && focused != &knob ? focused : nullptr;
    };
    for (int tabs = 0; tabs < 10 && focusedControl() == nullptr; ++tabs)
    {
        input.type(XTestInput::tabKey);
        MessageLoop::settle();
    }
    auto* tabbedTo = focusedControl();
    ASSERT_NE(tabbedTo, nullptr);

    ASSERT_NO_FATAL_FAILURE(focusGoesAwayAndComesBack());
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), tabbedTo);
}

// Two instances' windows side by side: the arrows step the knob clicked last, in whichever
// window, each click bringing its window the focus from the other.
TEST(KeysInTwoWindows, TheArrowsStepTheKnobClickedLastInEitherWindow)
{
    XTestInput input;
    ASSERT_TRUE(input.available());
    EditorFixture::rememberZoom(75);
    QuarvoAudioProcessor left, right;
    EditorFixture::OpenWindow leftWindow(left), rightWindow(right);
    leftWindow.show();
    rightWindow.show();
    rightWindow.window->setTopLeftPosition(leftWindow.window->getRight() + 20, leftWindow.window->getY());
    MessageLoop::settle();

    const auto clickThenUp = [&input](EditorFixture::OpenWindow& window) {
        auto& knob = window.probe().volumeKnob().getSlider();
        input.tapAt(knob.getScreenBounds().getCentre());
        MessageLoop::settle();
        input.type(XTestInput::upKey);
        MessageLoop::settle();
        return juce::Component::getCurrentlyFocusedComponent() == &knob;
    };
    const auto volumeOf = [](QuarvoAudioProcessor& p) { return testing_support::plain(p, ParamIDs::volume); };
    const float leftAtFirst = volumeOf(left), rightAtFirst = volumeOf(right);

    EXPECT_TRUE(clickThenUp(leftWindow));
    EXPECT_GT(volumeOf(left), leftAtFirst);
    EXPECT_EQ(volumeOf(right), rightAtFirst);
    const float leftStepped = volumeOf(left);

    EXPECT_TRUE(clickThenUp(rightWindow));
    EXPECT_GT(volumeOf(right), rightAtFirst);
    EXPECT_EQ(volumeOf(left), leftStepped) << "the other window's knob kept still";

    EXPECT_TRUE(clickThenUp(leftWindow));
    EXPECT_GT(volumeOf(left), leftStepped);
}

INSTANTIATE_TEST_SUITE_P(Table, KeysAfterAList, ::testing::ValuesIn(keysCases),
                         [](const ::testing::TestParamInfo<KeysCase>& testCase) {
                             return testCase.param.name;
                         });
