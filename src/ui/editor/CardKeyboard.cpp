#include "ui/editor/CardKeyboard.h"

#include <algorithm>
#include <utility>

CardKeyboard::CardKeyboard(juce::Component& cardToServe, std::vector<juce::Component*> cardControls,
                           std::function<void()> onDefault, std::function<void()> onCancel)
    : card(cardToServe),
      controls(std::move(cardControls)),
      defaultAction(std::move(onDefault)),
      cancel(std::move(onCancel))
{
    // Keys the focused control leaves unused pass to the card; Return and Escape are taken from
    // each control before it sees them (a focused button would click itself on Return). The card
    // itself takes no focus: a click on it, or the window's search for a control to focus, finds
    // the card's first control by its explicit order.
    card.addKeyListener(this);
    int order = 1;
    for (auto* control : controls)
    {
        control->setWantsKeyboardFocus(true);
        control->setExplicitFocusOrder(order++);
        control->addKeyListener(this);
    }
}

CardKeyboard::~CardKeyboard()
{
    const bool hadTheFocus = card.hasKeyboardFocus(true);
    for (auto& control : silenced)
        if (control != nullptr)
            control->setWantsKeyboardFocus(true);

    if (hadTheFocus)
    {
        if (focusedBefore != nullptr && focusedBefore->isShowing() && focusedBefore->getWantsKeyboardFocus())
            focusedBefore->grabKeyboardFocus();
        // Else nothing keeps it, rather than the card's controls while they go.
        if (card.hasKeyboardFocus(true))
            card.giveAwayKeyboardFocus();
    }

    for (auto* control : controls)
        control->removeKeyListener(this);
    card.removeKeyListener(this);
}

void CardKeyboard::openOver(juce::Component& window)
{
    card.setBounds(window.getLocalBounds());
    window.addAndMakeVisible(card);
    card.toFront(false);

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && window.isParentOf(focused) && !card.isParentOf(focused))
        focusedBefore = focused;
    silenceControlsBeneath(window);
    takeFocus();
}

void CardKeyboard::silenceControlsBeneath(juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (child == &card)
            continue;
        if (child->getWantsKeyboardFocus())
        {
            child->setWantsKeyboardFocus(false);
            silenced.emplace_back(child);
        }
        silenceControlsBeneath(*child);
    }
}

void CardKeyboard::takeFocus()
{
    if (!card.isShowing() || controls.empty())
        return;
    controls.front()->grabKeyboardFocus();

    // The framework moves the focus only while the window has the system's: otherwise a control
    // beneath keeps it, and keys would reach it once the window has the focus again.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* window = card.getParentComponent();
    if (focused != nullptr && window != nullptr && window->isParentOf(focused) && !card.isParentOf(focused))
        focused->giveAwayKeyboardFocus();
}

juce::Button* CardKeyboard::focusedButton() const
{
    for (auto* control : controls)
        if (control->hasKeyboardFocus(false))
            return dynamic_cast<juce::Button*>(control);
    return nullptr;
}

bool CardKeyboard::keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent)
{
    // Run from a copy: the action may destroy the card, and this object with it.
    if (key.isKeyCode(juce::KeyPress::returnKey))
    {
        const auto action = defaultAction;
        action();
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::escapeKey))
    {
        const auto action = cancel;
        action();
        return true;
    }
    // What follows concerns keys the card's controls left unused.
    if (originatingComponent != &card)
        return false;

    if (key.isKeyCode(juce::KeyPress::tabKey))
    {
        moveFocus(!key.getModifiers().isShiftDown());
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::spaceKey))
        if (auto* button = focusedButton())
            button->triggerClick();
    return true;
}

void CardKeyboard::moveFocus(bool forwards)
{
    const auto current = std::find_if(controls.begin(), controls.end(),
                                      [](const juce::Component* c) { return c->hasKeyboardFocus(false); });
    if (current == controls.end())
    {
        takeFocus();
        return;
    }
    const auto count = static_cast<long>(controls.size());
    const auto index = (current - controls.begin() + (forwards ? 1 : count - 1)) % count;
    controls[static_cast<size_t>(index)]->grabKeyboardFocus();
}
