#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws a toggle as an LED pad glowing in the button's tick colour, with its letter on it.
class LedButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LedButtonLookAndFeel();
    ~LedButtonLookAndFeel() override;

    void drawToggleButton(juce::Graphics&, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;
};
