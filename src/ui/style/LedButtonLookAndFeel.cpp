/*
 * Draws a toggle as a rounded pad in the button's tick colour. When on, it paints a translucent
 * halo over the whole button and then a solid pad inset by 1.5 px. When off, it paints a faint
 * fill with a thin outline. Hovering adds a white wash over either state. The caption is centred
 * in 12 pt bold, in the background colour on a lit pad and a translucent tick colour otherwise.
 */
#include "ui/style/LedButtonLookAndFeel.h"

#include "ui/style/Theme.h"

LedButtonLookAndFeel::LedButtonLookAndFeel() = default;
LedButtonLookAndFeel::~LedButtonLookAndFeel() = default;

void LedButtonLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button,
                                            bool shouldDrawButtonAsHighlighted, bool)
{
    const auto tick = button.findColour(juce::ToggleButton::tickColourId);
    const bool on = button.getToggleState();
    const int w = button.getWidth();
    const int h = button.getHeight();
    // jmax keeps the pad from going negative on buttons under 3 px. A 40 x 20 button gives a 37 x
    // 17 pad at (1.5, 1.5).
    const float padW = static_cast<float>(juce::jmax(0, w - 3));
    const float padH = static_cast<float>(juce::jmax(0, h - 3));
    const juce::Rectangle<float> pad(1.5f, 1.5f, padW, padH);
    const auto withByte = [](juce::Colour c, int byte) {
        return c.withAlpha(static_cast<juce::uint8>(byte));
    };

    if (on)
    {
        g.setColour(withByte(tick, 0x59));
        // Width padW + 3 gives back the full button width whenever it is at least 3 px, so the
        // halo rims the pad by 1.5 px.
        g.fillRoundedRectangle(0.0f, 0.0f, padW + 3.0f, padH + 3.0f, 4.0f);
        g.setColour(tick);
        g.fillRoundedRectangle(pad, 3.0f);
    }
    else
    {
        g.setColour(withByte(tick, 0x24));
        g.fillRoundedRectangle(pad, 3.0f);
        g.setColour(withByte(tick, 0x73));
        g.drawRoundedRectangle(pad, 3.0f, 1.0f);
    }

    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour(withByte(juce::Colours::white, 0x1A));
        g.fillRoundedRectangle(pad, 3.0f);
    }

    g.setColour(on ? Theme::background : withByte(tick, 0xB2));
    g.setFont(juce::Font(12.0f, juce::Font::bold));
    g.drawText(button.getButtonText(), 0, 0, w, h, juce::Justification::centred, true);
}
