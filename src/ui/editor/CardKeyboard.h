#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// The keyboard of a window while a card lies over it (the name prompt, a question, the
// getting-started guide): every key goes to the card, none to a control beneath it.
//
// - Opening the card over the window takes the keyboard focus onto the card's first control, and
//   every other control of the window stops taking the focus until the card goes. So no way the
//   framework has of moving the focus can land it beneath the card: a grab, Tab, or the window
//   getting the focus back (the framework then gives it to the control that last had it, or
//   else to the window's first control that takes it, which is now the card's). When the window
//   cannot take the focus at that moment, a control beneath at least loses it.
// - Return does the card's default action and Escape cancels, whichever of its controls has the
//   focus; Space presses a focused button; Tab and Shift-Tab move round the card's controls;
//   every other key that its controls leave unused stops at the card.
// - When it goes, the window's controls take the focus again, and the control that had it before
//   the card opened gets it back.
//
// The card owns this object as its last member, so that the keyboard is given back before the
// card's controls go. Cards close in the reverse order of opening (a later card lies above an
// earlier one and covers its controls). Message thread only.
class CardKeyboard : private juce::KeyListener
{
public:
    // `controls` are the card's focusable controls in Tab order, the first taking the focus when
    // the card opens. The two actions may destroy the card: each is the last thing done.
    CardKeyboard(juce::Component& card, std::vector<juce::Component*> controls,
                 std::function<void()> defaultAction, std::function<void()> cancel);
    ~CardKeyboard() override;

    CardKeyboard(const CardKeyboard&) = delete;
    CardKeyboard& operator=(const CardKeyboard&) = delete;

    // Lays the card over the whole of `window` (its parent from now on), in front of the
    // window's controls, and gives it the keyboard.
    void openOver(juce::Component& window);

    // Puts the focus on the card's first control; when the window cannot take it now, takes it
    // from any control beneath. Does nothing while the card is not on screen.
    void takeFocus();

    // The card's button that has the keyboard focus, if one has.
    juce::Button* focusedButton() const;

private:
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    void moveFocus(bool forwards);
    void silenceControlsBeneath(juce::Component& parent);

    juce::Component& card;
    const std::vector<juce::Component*> controls;
    const std::function<void()> defaultAction;
    const std::function<void()> cancel;
    // The window's controls that took the focus before the card opened, and the one that had it.
    std::vector<juce::Component::SafePointer<juce::Component>> silenced;
    juce::Component::SafePointer<juce::Component> focusedBefore;
};
