/*
 * Builds a question card that lies over the window and hands its answer to the owner. The
 * constructor sets up the name field and buttons, and routes clicks, Return and Escape to
 * answer(), which passes 0 or 1 to onAnswer once. resized() works out a Layout with the static,
 * pure layoutFor() and places the children; paint() draws the card from that same stored layout.
 * paintOverChildren() rings whichever button the keyboard helper reports as focused.
 */
#include "ui/editor/PromptOverlay.h"

#include "ui/editor/OverlayCard.h"
#include "ui/style/Theme.h"

#include <utility>
#include <vector>

namespace
{
constexpr int cardWidth = 460;
constexpr int inset = 24;
constexpr int titleHeight = 30;
constexpr int warningSignWidth = 30;
constexpr int lineHeight = 20;
constexpr int maxMessageLines = 3;
constexpr int rowHeight = 30;
constexpr int nameLabelWidth = 56;
constexpr int buttonWidth = 100;
constexpr int buttonGap = 10;
constexpr int gap = 12;
// Above the buttons, besides the gap.
constexpr int buttonRowMargin = 8;

// Both the line count in linesFor() and the drawing in paint() use this font, so the lines
// measured are the lines drawn.
juce::Font messageFont()
{
    return juce::Font(14.0f, juce::Font::plain);
}

// The lines the message takes when wrapped by word into `width`, at most three.
int linesFor(const juce::String& message, int width)
{
    // A message that takes no lines removes both the message area and its gap from the card.
    if (message.isEmpty())
        return 0;
    juce::AttributedString text;
    text.append(message, messageFont());
    text.setWordWrap(juce::AttributedString::byWord);
    juce::TextLayout layout;
    layout.createLayout(text, static_cast<float>(width));
    // A message that wraps to five lines is given three, and paint() fits the text into those
    // three; a non-empty message always gets at least one line.
    return juce::jlimit(1, maxMessageLines, layout.getNumLines());
}

// The question's controls in Tab order, the first taking the focus as it opens: the name field
// when there is one, then the answering button and "Cancel".
std::vector<juce::Component*> controlsOf(bool asksForName, juce::TextEditor& nameField,
                                         juce::Button& answerButton, juce::Button& cancelButton)
{
    std::vector<juce::Component*> controls;
    if (asksForName)
        controls.push_back(&nameField);
    controls.push_back(&answerButton);
    controls.push_back(&cancelButton);
    return controls;
}

void paintWarningSign(juce::Graphics& g, juce::Rectangle<int> row)
{
    // The sign is a 22 by 20 box, centred in the 30-pixel column at the left of the title row.
    const auto sign = row.withWidth(warningSignWidth).withSizeKeepingCentre(22, 20).toFloat();
    juce::Path triangle;
    triangle.addTriangle(sign.getCentreX(), sign.getY(), sign.getRight(), sign.getBottom(), sign.getX(),
                         sign.getBottom());
    g.setColour(Theme::warn);
    g.fillPath(triangle);
    g.setColour(Theme::background);
    g.setFont(juce::Font(14.0f, juce::Font::bold));
    // The mark is drawn in the background colour and moved 5 pixels down, into the wider lower
    // part of the triangle.
    g.drawText("!", sign.withTrimmedTop(5.0f), juce::Justification::centred, false);
}
} // namespace

PromptOverlay::Question PromptOverlay::Question::forName(const juce::String& title,
                                                         const juce::String& defaultName)
{
    Question question;
    question.title = title;
    question.asksForName = true;
    question.defaultName = defaultName;
    return question;
}

PromptOverlay::Question PromptOverlay::Question::confirmation(const juce::String& title,
                                                              const juce::String& message,
                                                              const juce::String& answerText)
{
    Question question;
    question.title = title;
    question.message = message;
    question.answerText = answerText;
    question.warns = true;
    return question;
}

// The initialisers rely on member order: question comes before answerButton, which reads its text,
// and keyboard comes after the controls it is given.
PromptOverlay::PromptOverlay(Question questionToAsk)
    : question(std::move(questionToAsk)),
      answerButton(question.answerText),
      keyboard(
          *this, controlsOf(question.asksForName, nameField, answerButton, cancelButton),
          [this] { answer(1); }, [this] { answer(0); })
{
    setTitle(question.title);
    setDescription(question.message);

    // Without a name question the field is never added, and the layout gives it an empty
    // rectangle.
    if (question.asksForName)
    {
        nameField.setTitle("Name");
        nameField.setText(question.defaultName, false);
        nameField.setFont(juce::Font(15.0f, juce::Font::plain));
        nameField.setJustification(juce::Justification::centredLeft);
        nameField.setIndents(8, 0);
        nameField.setColour(juce::TextEditor::backgroundColourId, Theme::background);
        nameField.setColour(juce::TextEditor::textColourId, Theme::text);
        nameField.setColour(juce::TextEditor::highlightColourId,
                            Theme::accent.withAlpha(static_cast<juce::uint8>(0x55)));
        nameField.setColour(juce::TextEditor::highlightedTextColourId, Theme::text);
        nameField.setColour(juce::TextEditor::outlineColourId,
                            Theme::textDim.withAlpha(static_cast<juce::uint8>(0x80)));
        nameField.setColour(juce::TextEditor::focusedOutlineColourId, Theme::accent);
        nameField.setColour(juce::CaretComponent::caretColourId, Theme::accent);
        // Typing replaces the name the field opens with.
        nameField.setSelectAllWhenFocused(true);
        addAndMakeVisible(nameField);
    }

    addAndMakeVisible(answerButton);
    addAndMakeVisible(cancelButton);
    // Answering may destroy this overlay, so it is the last thing each handler does.
    answerButton.onClick = [this] { answer(1); };
    cancelButton.onClick = [this] { answer(0); };
}

PromptOverlay::~PromptOverlay() = default;

void PromptOverlay::answer(int result)
{
    // Moved out first: the call may destroy this overlay, and it answers only once.
    const auto callback = std::exchange(onAnswer, nullptr);
    if (callback)
        callback(result);
}

void PromptOverlay::openOver(juce::Component& window)
{
    keyboard.openOver(window);
}

void PromptOverlay::takeKeyboardFocus()
{
    keyboard.takeFocus();
}

PromptOverlay::Layout PromptOverlay::layoutFor(const Question& question, int width, int height)
{
    Layout layout;
    // The card is 460 wide, or the window's width if that is less, and never negative; a 300-pixel
    // window gives a card 300 wide with 252 inside the insets.
    const int cw = std::min(cardWidth, std::max(width, 0));
    const int innerWidth = std::max(cw - 2 * inset, 0);
    layout.messageLines = linesFor(question.message, innerWidth);

    // For example, a confirmation whose message wraps to two lines: 24+30+12 = 66, plus 2*20+12 =
    // 118, plus 8+30+24 = 180 pixels high.
    int ch = inset + titleHeight + gap;
    if (layout.messageLines > 0)
        ch += layout.messageLines * lineHeight + gap;
    if (question.asksForName)
        ch += rowHeight + gap;
    ch += buttonRowMargin + rowHeight + inset;

    // Vertical centring is clamped at 0, so in a window shorter than the card the card's top stays
    // visible.
    layout.card = { (width - cw) / 2, std::max((height - ch) / 2, 0), cw, ch };
    auto inner = layout.card.reduced(inset);
    layout.title = inner.removeFromTop(titleHeight);
    inner.removeFromTop(gap);
    if (layout.messageLines > 0)
    {
        layout.message = inner.removeFromTop(layout.messageLines * lineHeight);
        inner.removeFromTop(gap);
    }
    if (question.asksForName)
    {
        auto row = inner.removeFromTop(rowHeight);
        layout.nameLabel = row.removeFromLeft(nameLabelWidth);
        layout.nameField = row;
        inner.removeFromTop(gap);
    }
    // The buttons are taken from the bottom, which leaves the 8-pixel margin above them: "Cancel"
    // sits 10 pixels to the left of the answering button, and both are 100 wide.
    auto buttons = inner.removeFromBottom(rowHeight);
    layout.answerButton = buttons.removeFromRight(buttonWidth);
    buttons.removeFromRight(buttonGap);
    layout.cancelButton = buttons.removeFromRight(buttonWidth);
    return layout;
}

void PromptOverlay::resized()
{
    // The layout is kept so that paint() draws the title, message and label in the same places the
    // children were given.
    currentLayout = layoutFor(question, getWidth(), getHeight());
    nameField.setBounds(currentLayout.nameField);
    answerButton.setBounds(currentLayout.answerButton);
    cancelButton.setBounds(currentLayout.cancelButton);
}

void PromptOverlay::paint(juce::Graphics& g)
{
    OverlayCard::paint(g, currentLayout.card, 0xC8);

    auto titleRow = currentLayout.title;
    // With a warning, the sign takes the title row's first 30 pixels and the title is drawn in the
    // rest.
    if (question.warns)
        paintWarningSign(g, titleRow.removeFromLeft(warningSignWidth));
    OverlayCard::drawRowText(g, question.title, titleRow, Theme::accent, 20.0f, juce::Font::bold);

    if (currentLayout.messageLines > 0)
    {
        g.setColour(Theme::text);
        g.setFont(messageFont());
        // A scale of 1.0 allows no horizontal squeezing, so text longer than messageLines lines is
        // cut short rather than compressed.
        g.drawFittedText(question.message, currentLayout.message, juce::Justification::topLeft,
                         currentLayout.messageLines, 1.0f);
    }
    if (question.asksForName)
        OverlayCard::drawRowText(g, "Name:", currentLayout.nameLabel, Theme::text, 14.0f, juce::Font::plain);
}

void PromptOverlay::paintOverChildren(juce::Graphics& g)
{
    // Only buttons get this ring; the name field shows its focus with the outline colour set in
    // the constructor.
    if (const auto* button = keyboard.focusedButton())
        OverlayCard::drawFocusRing(g, *this, *button);
}
