#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The getting-started card laid over the whole window: a title, three tips and one button that
// closes it. It covers and blocks the controls beneath while it exists. Message thread only;
// reads nothing, writes nothing; the owner decides what a dismissal does.
class OnboardingOverlay : public juce::Component
{
public:
    OnboardingOverlay();
    ~OnboardingOverlay() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // Called when the user clicks the card's button; may destroy the overlay.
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
    juce::TextButton gotItButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OnboardingOverlay)
};
