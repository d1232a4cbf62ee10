#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws a toggle as a padlock: closed and amber when on, open and dim when off, no caption.
class LockButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    LockButtonLookAndFeel();
    ~LockButtonLookAndFeel() override;

    void drawToggleButton(juce::Graphics&, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;
};
