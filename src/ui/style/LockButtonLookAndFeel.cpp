#include "ui/style/LockButtonLookAndFeel.h"

#include "ui/style/StyleGeometry.h"
#include "ui/style/Theme.h"

LockButtonLookAndFeel::LockButtonLookAndFeel() = default;
LockButtonLookAndFeel::~LockButtonLookAndFeel() = default;

void LockButtonLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button,
                                             bool shouldDrawButtonAsHighlighted, bool)
{
    const bool on = button.getToggleState();
    const auto p = StyleGeometry::padlock(button.getWidth(), button.getHeight());
    const auto colour = on ? Theme::warn : Theme::textDim;
    const auto alpha = static_cast<juce::uint8>(on || shouldDrawButtonAsHighlighted ? 0xFF : 0x8C);

    juce::Path shackle;
    shackle.addCentredArc(p.centreX, p.bodyTop, p.shackleRadius, p.shackleRadius, 0.0f,
                          -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, true);
    // Open: the shackle swings over to the left about its right foot.
    if (!on)
        shackle.applyTransform(
            juce::AffineTransform::rotation(-0.95f, p.centreX + p.shackleRadius, p.bodyTop));

    const auto drawLock = [&] {
        g.setColour(colour);
        g.strokePath(shackle, juce::PathStrokeType(p.strokeWidth, juce::PathStrokeType::curved,
                                                   juce::PathStrokeType::rounded));
        g.fillRoundedRectangle(p.centreX - p.bodyWidth / 2.0f, p.bodyTop, p.bodyWidth, p.bodyHeight,
                               0.1f * p.side);
    };
    if (alpha == 0xFF)
    {
        drawLock();
    }
    else
    {
        // Dimmed, shackle and body go through one layer, so that the body still covers the
        // part of the shackle inside it instead of the two alphas adding up there.
        g.beginTransparencyLayer(colour.withAlpha(alpha).getFloatAlpha());
        drawLock();
        g.endTransparencyLayer();
    }

    if (on)
    {
        g.setColour(Theme::background.withAlpha(static_cast<juce::uint8>(0xE6)));
        g.fillEllipse(p.centreX - 0.06f * p.side, p.bodyTop + 0.32f * p.bodyHeight, 0.12f * p.side,
                      0.12f * p.side);
    }
}
