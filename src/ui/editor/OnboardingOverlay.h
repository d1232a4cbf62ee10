#pragma once

#include "ui/editor/CardKeyboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The getting-started card laid over the whole window: a title, three tips and one button that
// closes it. It covers and blocks the controls beneath while it exists, and owns the window's
// keyboard (CardKeyboard.h): the focus is on its button, which Return, Space and Escape all
// press. Message thread only; reads nothing, writes nothing; the owner decides what a dismissal
// does.
class OnboardingOverlay : public juce::Component
{
public:
    OnboardingOverlay();
    ~OnboardingOverlay() override;

    // Lays the card over the whole of `window`, in front of its controls, and gives it the
    // window's keyboard.
    void openOver(juce::Component& window);

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

    // Called when the user presses the card's button (or Return, Space or Escape); may destroy
    // the overlay.
    std::function<void()> onDismiss;

    // Where the card and its rows lie for an overlay of the given size, for painting and tests.
    struct Layout
    {
        juce::Rectangle<int> card;
        juce::Rectangle<int> title;
        juce::Rectangle<int> tips[3];
        juce::Rectangle<int> footer;
        juce::Rectangle<int> button;
    };
    static Layout layoutFor(int width, int height);

    static const juce::StringArray& tips();

    juce::TextButton& getDismissButton() { return gotItButton; }

private:
    // Calls onDismiss, the last thing done: it may destroy the overlay.
    void dismiss();

    juce::TextButton gotItButton;
    // Last, so that the keyboard goes back to the window before the button goes.
    CardKeyboard keyboard { *this, { &gotItButton }, [this] { dismiss(); }, [this] { dismiss(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OnboardingOverlay)
};
