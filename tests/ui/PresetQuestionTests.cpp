// The window's questions (the name prompt, the delete confirmation, the question before "Save"
// replaces a file) are overlays of the window that asks: they hold that window's controls until
// they are answered and nothing beyond it, so that another instance's window in the same process
// keeps working. (What their keys do, with the getting-started guide's: CardKeyboardTests.cpp.)
#include "PresetWindowFixture.h"
#include "support/SyntheticMouse.h"

#include "core/ParamIDs.h"

#include <gtest/gtest.h>

using testing_support::saveState;

namespace
{
enum class Question
{
    name,
    deletion,
    replacement
};

struct QuestionCase
{
    const char* name; // the test's name
    Question question;
};

void PrintTo(const QuestionCase& c, std::ostream* out)
{
    *out << c.name;
}

const QuestionCase questionCases[] {
    { "NamePrompt", Question::name },
    { "DeleteConfirmation", Question::deletion },
    { "ReplaceQuestion", Question::replacement },
};

juce::Point<float> centreOf(const juce::Component& c)
{
    return c.getLocalBounds().getCentre().toFloat();
}
} // namespace

class WindowQuestion : public PresetWindowWithQuestions, public ::testing::WithParamInterface<QuestionCase>
{
protected:
    // Opens the case's question in this window: "Save As", "Delete" on the custom list's "Acid",
    // or "Save" onto an existing file.
    void ask(Question question)
    {
        switch (question)
        {
            case Question::name:
                editor().saveAsClicked();
                break;
            case Question::deletion:
                probe().genreBox().setSelectedId(customPresetsId, juce::sendNotificationSync);
                editor().deletePresetClicked();
                break;
            case Question::replacement:
                probe().saveToChosenFile(existing);
                break;
        }
    }

    // Whether the question's work is done: the new preset saved under this name, "Acid"
    // deleted, the existing file replaced.
    bool done(Question question, const juce::String& name = "My Preset") const
    {
        switch (question)
        {
            case Question::name:
                return folder.getChildFile(name + ".quarvopreset").existsAsFile();
            case Question::deletion:
                return !folder.getChildFile("Acid.quarvopreset").exists();
            case Question::replacement:
                return existing.loadFileAsString() != "an older preset";
        }
        return false;
    }
};

// Two windows open at once, of two instances: while a question waits in the first, the second is
// used with the mouse and answers a question of its own; the first window's controls wait.
TEST_P(WindowQuestion, HoldsItsOwnWindowAndLeavesAnotherInstanceWorking)
{
    const auto question = GetParam().question;
    openWindow();
    QuarvoAudioProcessor otherProcessor;
    EditorFixture::OpenWindow other(otherProcessor);
    // Side by side: a click goes only to the window that is on top where it lands.
    window->window->setZoomPercent(50);
    other.window->setZoomPercent(50);
    other.window->setTopLeftPosition(window->window->getRight() + 20, 0);
    DesktopMouse mouse(*window->window);
    DesktopMouse otherMouse(*other.window);

    ask(question);
    ASSERT_NE(probe().prompt(), nullptr);
    const juce::Component::SafePointer<PromptOverlay> asked(probe().prompt());
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0)
        << "nothing modal, in the process's sense";

    // This window: every control lies under the question, and a click on one changes nothing.
    for (auto* child : editor().getChildren())
    {
        if (child == asked.getComponent() || !child->isVisible())
            continue;
        const auto at = editor().getLocalPoint(child, centreOf(*child)).roundToInt();
        const auto* hit = editor().getComponentAt(at);
        EXPECT_TRUE(hit == asked.getComponent() || asked->isParentOf(hit)) << child->getName();
    }
    const auto shown = probe().presetBox().getText();
    mouse.press(probe().nextPresetButton(), centreOf(probe().nextPresetButton()));
    mouse.release(probe().nextPresetButton(), centreOf(probe().nextPresetButton()));
    MessageLoop::drain();
    EXPECT_EQ(probe().presetBox().getText(), shown);

    // The other window: its controls are not blocked, a click works, and its own name prompt is
    // asked and answered while the first question waits.
    EXPECT_FALSE(other.probe().nextPresetButton().isCurrentlyBlockedByAnotherModalComponent());
    otherMouse.press(other.probe().nextPresetButton(), centreOf(other.probe().nextPresetButton()));
    otherMouse.release(other.probe().nextPresetButton(), centreOf(other.probe().nextPresetButton()));
    ASSERT_TRUE(MessageLoop::waitUntil([&] { return other.probe().presetBox().getSelectedId() == 2; },
                                       "the other window's next preset"));
    EXPECT_EQ(otherProcessor.lastPresetName, other.probe().presetBox().getItemText(1));

    other.editor().saveAsClicked();
    ASSERT_NE(other.probe().prompt(), nullptr);
    other.probe().prompt()->getNameField()->setText("From Another");
    otherMouse.press(other.probe().prompt()->getAnswerButton(),
                     centreOf(other.probe().prompt()->getAnswerButton()));
    otherMouse.release(other.probe().prompt()->getAnswerButton(),
                       centreOf(other.probe().prompt()->getAnswerButton()));
    ASSERT_TRUE(MessageLoop::waitUntil([&] { return other.probe().prompt() == nullptr; },
                                       "the other window's prompt to close"));
    EXPECT_TRUE(folder.getChildFile("From Another.quarvopreset").existsAsFile());
    EXPECT_EQ(other.probe().presetBox().getText(), "From Another");

    // The first question was waiting all along, and its answer is its own.
    ASSERT_EQ(probe().prompt(), asked.getComponent());
    EXPECT_FALSE(done(question));
    auto& answerButton = asked->getAnswerButton();
    mouse.press(answerButton, centreOf(answerButton));
    mouse.release(answerButton, centreOf(answerButton));
    ASSERT_TRUE(MessageLoop::waitUntil([&] { return probe().prompt() == nullptr; }, "the question to close"));
    EXPECT_TRUE(done(question));
    EXPECT_TRUE(folder.getChildFile("From Another.quarvopreset").existsAsFile());

    // Answered, the window's controls work again.
    choose(probe().genreBox(), 1);
    const auto before = probe().presetBox().getSelectedId();
    mouse.press(probe().nextPresetButton(), centreOf(probe().nextPresetButton()));
    mouse.release(probe().nextPresetButton(), centreOf(probe().nextPresetButton()));
    EXPECT_TRUE(MessageLoop::waitUntil([&] { return probe().presetBox().getSelectedId() != before; },
                                       "the next preset"));
}

INSTANTIATE_TEST_SUITE_P(Table, WindowQuestion, ::testing::ValuesIn(questionCases),
                         [](const ::testing::TestParamInfo<QuestionCase>& testCase) {
                             return testCase.param.name;
                         });

// A question replaced by another, or closed with its window, never answers.
TEST_F(PresetWindow, AReplacedQuestionNeverAnswers)
{
    putPreset("Acid", stateWith({ { ParamIDs::tune, 1.0f } }));
    openWindow();
    choose(probe().genreBox(), customPresetsId);
    editor().deletePresetClicked();
    const juce::Component::SafePointer<PromptOverlay> first(probe().prompt());
    ASSERT_NE(first, nullptr);
    editor().saveAsClicked();
    EXPECT_EQ(first, nullptr) << "replaced";
    answerPrompt("Second");
    EXPECT_TRUE(folder.getChildFile("Acid.quarvopreset").existsAsFile()) << "the first question's work";
    EXPECT_TRUE(folder.getChildFile("Second.quarvopreset").existsAsFile());
    probe().promptAnswered(1); // nothing open: nothing happens
    EXPECT_TRUE(folder.getChildFile("Acid.quarvopreset").existsAsFile());
}
