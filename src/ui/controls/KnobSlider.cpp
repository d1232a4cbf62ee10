#include "ui/controls/KnobSlider.h"

#include "ui/style/SkeuomorphicLookAndFeel.h"
#include "ui/style/StyleGeometry.h"

void KnobSlider::paint(juce::Graphics& g)
{
    auto& style = getLookAndFeel();
    if (dynamic_cast<SkeuomorphicLookAndFeel*>(&style) == nullptr || !isRotary())
    {
        juce::Slider::paint(g);
        return;
    }

    const auto box = style.getSliderLayout(*this).sliderBounds;
    const auto k = StyleGeometry::knob(box.getX(), box.getY(), box.getWidth(), box.getHeight());
    const auto rotary = getRotaryParameters();
    const float start = rotary.startAngleRadians, end = rotary.endAngleRadians;
    const float angle = start + static_cast<float>(valueToProportionOfLength(getValue())) * (end - start);

    // The layers reach past the dial's box (the shadow hangs below it): each picture covers the
    // whole slider, which is all a slider may paint anyway.
    const auto area = getLocalBounds();
    base.draw(g, area, false,
              [&](juce::Graphics& pg) { SkeuomorphicLookAndFeel::drawDialBase(pg, k, start, end); });
    SkeuomorphicLookAndFeel::drawDialValueArc(g, k, start, angle, findColour(rotarySliderFillColourId));
    cap.draw(g, area, false, [&](juce::Graphics& pg) { SkeuomorphicLookAndFeel::drawDialCap(pg, k); });
    SkeuomorphicLookAndFeel::drawDialPointer(g, k, angle);
}

void KnobSlider::lookAndFeelChanged()
{
    juce::Slider::lookAndFeelChanged();
    base.invalidate();
    cap.invalidate();
}
