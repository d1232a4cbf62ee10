// While a card lies over the window (the name prompt of "Save As" and "Rename", the delete and
// replace questions, the getting-started guide), the keyboard is the card's: it takes the focus as
// it opens, on its field if it has one; Return does its default action, Escape cancels, Space
// presses the focused button, Tab moves only among its own controls, and no key reaches a control
// beneath it. The window is on the screen of Xvfb; keys come as the framework's key events through
// the window's peer, and in the last test as the X server delivers them.
//
// The framework gives the keyboard focus back, when its window gets the system's focus again, to
// the control that had it when the window lost it: the preset box, whenever a preset was just
// chosen from its list (a window of its own, which takes the focus while open). When that happens
// after a card has opened, which is the case when a click's press and release reach the window
// together (a touchpad's tap, a busy host's batch of events), the keys went beneath the card.
#include "BoxListOnTheScreen.h"
#include "PresetWindowFixture.h"
#include "RenderToPng.h"
#include "support/XTestInput.h"

#include "core/ParamIDs.h"

#include <gtest/gtest.h>

using testing_support::normalisedValues;

namespace
{
enum class Card
{
    saveAs,
    rename,
    deletion,
    replacement,
    guide
};

struct CardCase
{
    const char* name; // the test's name
    Card card;
    // Its controls in Tab order, the first taking the focus as it opens.
    std::vector<const char*> controls;
};

void PrintTo(const CardCase& c, std::ostream* out)
{
    *out << c.name;
}

const CardCase cardCases[] {
    { "SaveAs", Card::saveAs, { "name field", "OK", "Cancel" } },
    { "Rename", Card::rename, { "name field", "OK", "Cancel" } },
    { "DeleteQuestion", Card::deletion, { "OK", "Cancel" } },
    { "ReplaceQuestion", Card::replacement, { "Replace", "Cancel" } },
    { "GettingStartedGuide", Card::guide, { "Got it, let's go" } },
};

// The button that opens a card; none for the replace question, which a "Save" onto an existing
// file asks.
juce::Button* buttonOpening(Card card, const EditorProbe& probe)
{
    switch (card)
    {
        case Card::saveAs:
            return &probe.saveAsButton();
        case Card::rename:
            return &probe.renameButton();
        case Card::deletion:
            return &probe.deleteButton();
        case Card::guide:
            return &probe.helpButton();
        case Card::replacement:
            return nullptr;
    }
    return nullptr;
}

juce::KeyPress key(int code, juce::ModifierKeys modifiers = {}, juce::juce_wchar character = 0)
{
    return juce::KeyPress(code, modifiers, character);
}

const auto ctrl = juce::ModifierKeys(juce::ModifierKeys::ctrlModifier);

const auto shift = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
} // namespace

class CardKeys : public PresetWindowWithQuestions, public ::testing::WithParamInterface<CardCase>
{
protected:
    void SetUp() override
    {
        PresetWindowWithQuestions::SetUp();
        putPreset("Bass", stateWith({ { ParamIDs::tune, 2.0f } }));
    }

    // The window on the screen with the custom list shown and "Acid" chosen, as before a Rename
    // or a Delete.
    void openOnScreen()
    {
        openWindow();
        window->show();
        choose(probe().genreBox(), customPresetsId);
        ASSERT_EQ(probe().presetBox().getText(), "Acid");
        peer = window->window->getPeer();
        ASSERT_NE(peer, nullptr);
    }

    juce::Component* cardShown() const
    {
        if (GetParam().card == Card::guide)
            return probe().onboarding();
        return probe().prompt();
    }

    // Opens the case's card as a user does, with its button (for "Replace", the chosen file of a
    // "Save" that exists).
    void open()
    {
        if (auto* button = buttonOpening(GetParam().card, probe()))
            button->triggerClick();
        else
            probe().saveToChosenFile(existing);
        ASSERT_TRUE(MessageLoop::waitUntil([this] { return cardShown() != nullptr; }, "the card"));
    }

    // Whether the card's default action was done: the preset saved as, or renamed to, "Keyed";
    // "Acid" deleted; the existing file replaced; the guide closed.
    bool done() const
    {
        switch (GetParam().card)
        {
            case Card::saveAs:
                return folder.getChildFile("Keyed.quarvopreset").existsAsFile();
            case Card::rename:
                return folder.getChildFile("Keyed.quarvopreset").existsAsFile()
                       && !folder.getChildFile("Acid.quarvopreset").exists();
            case Card::deletion:
                return !folder.getChildFile("Acid.quarvopreset").exists();
            case Card::replacement:
                return existing.loadFileAsString() != "an older preset";
            case Card::guide:
                return probe().onboarding() == nullptr;
        }
        return false;
    }

    // The name of the card's control that has the focus; empty when none has.
    juce::String focusedControl() const
    {
        const auto* focused = juce::Component::getCurrentlyFocusedComponent();
        auto* card = cardShown();
        if (focused == nullptr || card == nullptr || !card->isParentOf(focused))
            return {};
        if (dynamic_cast<const juce::TextEditor*>(focused) != nullptr)
            return "name field";
        if (const auto* button = dynamic_cast<const juce::Button*>(focused))
            return button->getButtonText();
        return "the card itself";
    }

    void press(const juce::KeyPress& k)
    {
        peer->handleKeyPress(k);
        MessageLoop::drain();
    }

    // What a key beneath the card would change.
    struct Beneath
    {
        int presetId;
        juce::String rememberedPreset;
        int scopeId;
        std::vector<float> parameters;
        juce::StringArray files;

        bool operator==(const Beneath& other) const
        {
            return presetId == other.presetId && rememberedPreset == other.rememberedPreset
                   && scopeId == other.scopeId && parameters == other.parameters && files == other.files;
        }
    };

    Beneath beneath()
    {
        juce::StringArray files;
        for (const auto& file : folder.findChildFiles(juce::File::findFiles, false))
            files.add(file.getFileName());
        files.sort(false);
        return { probe().presetBox().getSelectedId(), processor.lastPresetName,
                 probe().randomizeScopeBox().getSelectedId(), normalisedValues(processor), files };
    }

    juce::ComponentPeer* peer = nullptr;
};

// The preset box has the focus (a preset was just chosen from its list) when the window loses the
// system's focus; the card opens; the window gets the focus back, and the framework hands it to
// the control it remembers. The keys that went to the preset box (its list opened on Return, Down
// loaded the next preset) and, past the guide, to the randomizer's scope box (Tab Tab Up) stop at
// the card.
TEST_P(CardKeys, NoKeyReachesAControlBeneathTheCard)
{
    const auto& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openOnScreen());
    probe().presetBox().grabKeyboardFocus();
    ASSERT_TRUE(probe().presetBox().hasKeyboardFocus(false));
    peer->handleFocusLoss();

    ASSERT_NO_FATAL_FAILURE(open());
    peer->handleFocusGain();
    EXPECT_EQ(focusedControl(), c.controls.front()) << "the card takes the focus, on its field if it has one";

    const auto before = beneath();
    for (const auto& k :
         { key(juce::KeyPress::downKey), key(juce::KeyPress::upKey), key(juce::KeyPress::pageDownKey),
           key(juce::KeyPress::homeKey), key('a', ctrl, 'a'), key('v', ctrl, 'v'),
           key(juce::KeyPress::tabKey), key(juce::KeyPress::tabKey), key(juce::KeyPress::upKey),
           key(juce::KeyPress::tabKey, shift), key(juce::KeyPress::rightKey), key('x', {}, 'x') })
    {
        SCOPED_TRACE(k.getTextDescription());
        press(k);
        ASSERT_NE(cardShown(), nullptr);
        EXPECT_NE(focusedControl(), "") << "the focus stays on the card";
    }
    EXPECT_TRUE(beneath() == before) << "a key changed something beneath the card";
    EXPECT_FALSE(boxListOpen()) << "no list opened";
}

// Tab and Shift-Tab go round the card's own controls; Return does the default action, Escape
// cancels, Space presses the focused button. The focus then goes back to the control that opened
// the card.
TEST_P(CardKeys, ReturnEscapeSpaceAndTabEachDoWhatTheCardSays)
{
    const auto& c = GetParam();
    const bool asksForName = c.card == Card::saveAs || c.card == Card::rename;
    ASSERT_NO_FATAL_FAILURE(openOnScreen());

    // Tab goes round, Shift-Tab back.
    ASSERT_NO_FATAL_FAILURE(open());
    for (size_t i = 1; i <= c.controls.size(); ++i)
    {
        press(key(juce::KeyPress::tabKey));
        EXPECT_EQ(focusedControl(), c.controls[i % c.controls.size()]) << "Tab " << i;
    }
    press(key(juce::KeyPress::tabKey, shift));
    EXPECT_EQ(focusedControl(), c.controls.back()) << "Shift-Tab from the first";

    // Escape cancels (closes the guide), wherever the focus is on the card.
    press(key(juce::KeyPress::escapeKey));
    EXPECT_EQ(cardShown(), nullptr);
    EXPECT_EQ(done(), c.card == Card::guide);

    // Space presses the focused button: the guide's, or a question's "Cancel".
    auto* const opener = buttonOpening(c.card, probe());
    if (opener != nullptr)
        opener->grabKeyboardFocus();
    ASSERT_NO_FATAL_FAILURE(open());
    for (size_t tabs = 0; c.card != Card::guide && focusedControl() != "Cancel" && tabs < c.controls.size();
         ++tabs)
        press(key(juce::KeyPress::tabKey));
    press(key(juce::KeyPress::spaceKey, {}, ' '));
    EXPECT_TRUE(MessageLoop::waitUntil([&] { return cardShown() == nullptr; }, "Space to press the button"));
    EXPECT_EQ(done(), c.card == Card::guide);
    if (opener != nullptr)
    {
        EXPECT_TRUE(opener->hasKeyboardFocus(false))
            << "the focus is back on the control that opened the card";
    }
    if (c.card == Card::guide)
        return;

    // Return does the default action, from the field (after a name is typed over the one it
    // opens with) or from "Cancel" alike.
    ASSERT_NO_FATAL_FAILURE(open());
    if (asksForName)
    {
        for (const auto character : juce::String("Keyed"))
            press(key(0, {}, character));
        EXPECT_EQ(probe().prompt()->getNameText(), "Keyed");
    }
    press(key(juce::KeyPress::tabKey, shift));
    EXPECT_EQ(focusedControl(), "Cancel");
    press(key(juce::KeyPress::returnKey));
    EXPECT_EQ(cardShown(), nullptr);
    EXPECT_TRUE(done());
}

INSTANTIATE_TEST_SUITE_P(Table, CardKeys, ::testing::ValuesIn(cardCases),
                         [](const ::testing::TestParamInfo<CardCase>& testCase) {
                             return testCase.param.name;
                         });

namespace
{
struct TappedCase
{
    const char* name;
    Card card;
};

void PrintTo(const TappedCase& c, std::ostream* out)
{
    *out << c.name;
}

const TappedCase tappedCases[] {
    { "Rename", Card::rename },
    { "Delete", Card::deletion },
    { "SaveAs", Card::saveAs },
};
} // namespace

class CardOnTheScreen : public PresetWindow, public ::testing::WithParamInterface<TappedCase>
{
};

// As the user met it, through the X server: the preset box's list opened and used with the
// pointer, then the card's button tapped (press and release together), then Down and Escape. Down
// loaded the next preset unseen, under the card, and Escape went to the preset box.
TEST_P(CardOnTheScreen, APresetChosenFromTheListThenACardTappedOpenKeepsTheKeys)
{
    XTestInput input;
    ASSERT_TRUE(input.available());
    showTwoCustomPresets();

    // The list opened and touched on its first item, "Acid", the one chosen already.
    ASSERT_NO_FATAL_FAILURE(touchTheFirstItemOfTheList(input, probe().presetBox()));
    ASSERT_EQ(juce::Component::getCurrentlyFocusedComponent(), nullptr)
        << "the window lost the focus to the list, and remembers the preset box";
    ASSERT_EQ(probe().presetBox().getText(), "Acid");
    const auto remembered = processor.lastPresetName;

    auto& button = *buttonOpening(GetParam().card, probe());
    input.tapAt(button.getScreenBounds().getCentre());
    ASSERT_TRUE(MessageLoop::waitUntil([this] { return probe().prompt() != nullptr; }, "the card"));
    MessageLoop::settle();

    input.type(XTestInput::downKey);
    input.type(XTestInput::escapeKey);
    EXPECT_TRUE(
        MessageLoop::waitUntil([this] { return probe().prompt() == nullptr; }, "Escape to close the card"));
    MessageLoop::settle();
    EXPECT_EQ(probe().presetBox().getText(), "Acid");
    EXPECT_EQ(processor.lastPresetName, remembered);
    EXPECT_FALSE(boxListOpen());
    EXPECT_TRUE(folder.getChildFile("Acid.quarvopreset").existsAsFile());
    EXPECT_TRUE(folder.getChildFile("Bass.quarvopreset").existsAsFile());
}

INSTANTIATE_TEST_SUITE_P(Table, CardOnTheScreen, ::testing::ValuesIn(tappedCases),
                         [](const ::testing::TestParamInfo<TappedCase>& testCase) {
                             return testCase.param.name;
                         });

// Pictures of each card on the screen with the focus on a button (the name cards' "OK", the
// questions' "Cancel", the guide's only one), to look at: the whole window at 100 % and 75 %, and
// the card close up at a host's scale of 2.
TEST_P(CardKeys, RendersTheCardWithTheFocusedButtonOutlined)
{
    const auto& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openOnScreen());
    ASSERT_NO_FATAL_FAILURE(open());
    if (c.controls.size() > 1)
        press(key(juce::KeyPress::tabKey));
    EXPECT_EQ(focusedControl(), c.controls[c.controls.size() > 1 ? 1 : 0]);

    const juce::String name = juce::String("Card") + c.name;
    EXPECT_TRUE(RenderToPng::writeComponent(*window->window, name + "Window100").existsAsFile());
    const auto card = c.card == Card::guide
                          ? OnboardingOverlay::layoutFor(editor().getWidth(), editor().getHeight()).card
                          : PromptOverlay::layoutFor(probe().prompt()->getQuestion(), editor().getWidth(),
                                                     editor().getHeight())
                                .card;
    EXPECT_TRUE(RenderToPng::writeImage(editor().createComponentSnapshot(card.expanded(16), true, 2.0f),
                                        name + "Scale2")
                    .existsAsFile());
    window->window->setZoomPercent(75);
    MessageLoop::settle();
    EXPECT_TRUE(RenderToPng::writeComponent(*window->window, name + "Window75").existsAsFile());
    press(key(juce::KeyPress::escapeKey));
}
