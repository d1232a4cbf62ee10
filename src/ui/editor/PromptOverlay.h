#pragma once

#include "ui/editor/CardKeyboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A question the window asks, laid over the whole window as the getting-started card is: a
// title, a message or a name field, and two buttons. While it is shown it covers this window's
// controls, which so wait for the answer, and nothing else: it takes no modal state, which in a
// plug-in belongs to the whole process and would stop every other instance's window too. It owns
// the window's keyboard while it is shown (CardKeyboard.h): the focus starts in the name field,
// or else on the answering button; Return answers with the answering button (result 1), Escape
// with "Cancel" (result 0), Tab moves between the field and the buttons. Message thread only;
// reads nothing, writes nothing; the owner decides what an answer does.
class PromptOverlay : public juce::Component
{
public:
    struct Question
    {
        // Asks for a name, in a field that opens holding `defaultName`; answered with "OK".
        static Question forName(const juce::String& title, const juce::String& defaultName);
        // Asks whether to go on with something that loses what was there (marked with a warning
        // sign); answered with `answerText`.
        static Question confirmation(const juce::String& title, const juce::String& message,
                                     const juce::String& answerText);

        juce::String title;
        // Up to three lines under the title; may be empty.
        juce::String message;
        // The answering button's text.
        juce::String answerText { "OK" };
        bool asksForName = false;
        juce::String defaultName;
        bool warns = false;
    };

    explicit PromptOverlay(Question questionToAsk);
    ~PromptOverlay() override;

    // Called once with the answer; may destroy the overlay.
    std::function<void(int result)> onAnswer;

    // Answers as the buttons do: 1 for the answering button, 0 for "Cancel". Calls onAnswer last,
    // so it may destroy the overlay.
    void answer(int result);

    // Lays the question over the whole of `window`, in front of its controls, and gives it the
    // window's keyboard.
    void openOver(juce::Component& window);

    // Puts the keyboard focus into the name field (its text selected) or else on the answering
    // button. Does nothing while the overlay is not on screen.
    void takeKeyboardFocus();

    const Question& getQuestion() const { return question; }
    // The name field; null when the question asks for no name.
    juce::TextEditor* getNameField() { return question.asksForName ? &nameField : nullptr; }
    juce::String getNameText() const { return question.asksForName ? nameField.getText() : juce::String(); }
    juce::TextButton& getAnswerButton() { return answerButton; }
    juce::TextButton& getCancelButton() { return cancelButton; }

    // Where the card and its parts lie in an overlay of the given size, for painting and tests.
    struct Layout
    {
        juce::Rectangle<int> card;
        juce::Rectangle<int> title;
        juce::Rectangle<int> message;
        int messageLines = 0;
        juce::Rectangle<int> nameLabel;
        juce::Rectangle<int> nameField;
        juce::Rectangle<int> answerButton;
        juce::Rectangle<int> cancelButton;
    };
    static Layout layoutFor(const Question& question, int width, int height);

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

private:
    const Question question;
    // Set by resized(), for painting.
    Layout currentLayout;
    juce::TextEditor nameField;
    juce::TextButton answerButton;
    juce::TextButton cancelButton { "Cancel" };
    // Last, so that the keyboard goes back to the window before the controls go.
    CardKeyboard keyboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PromptOverlay)
};
