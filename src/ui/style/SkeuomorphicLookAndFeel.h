#pragma once

#include "ui/style/StyleGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The window's drawing style: moulded keys, lit pills, ball-thumb faders, capped knobs with a
// value arc, and all widget text in the embedded condensed face.
class SkeuomorphicLookAndFeel : public juce::LookAndFeel_V4
{
public:
    SkeuomorphicLookAndFeel();
    ~SkeuomorphicLookAndFeel() override;

    void drawButtonBackground(juce::Graphics&, juce::Button& button, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    juce::Font getLabelFont(juce::Label& label) override;
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                          juce::Slider& slider) override;
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // A rotary dial's layers, back to front, as drawRotarySlider paints them: the shadow and the
    // track, the value's arc, the cap with its ring and gloss, the pointer. Only the arc and the
    // pointer move with the value: a dial redrawn many times a second (KnobSlider) keeps the other
    // two as pictures.
    static void drawDialBase(juce::Graphics&, const StyleGeometry::Knob& k, float startAngle, float endAngle);
    static void drawDialValueArc(juce::Graphics&, const StyleGeometry::Knob& k, float startAngle,
                                 float valueAngle, juce::Colour colour);
    static void drawDialCap(juce::Graphics&, const StyleGeometry::Knob& k);
    static void drawDialPointer(juce::Graphics&, const StyleGeometry::Knob& k, float valueAngle);
};
