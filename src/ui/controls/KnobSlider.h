#pragma once

#include "ui/style/CachedPainting.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The rotary slider of a knob. Drawn by the skeuomorphic look-and-feel, it paints the dial's
// layers itself (SkeuomorphicLookAndFeel::drawDialBase and the rest) and keeps the two that do
// not move with the value, the shadow and track below and the cap with its gloss above, as
// pictures: a host's automation moves a knob many times a second, and those gradients are most
// of what a dial costs to draw. The pictures land on the same device pixels as direct painting
// (CachedPainting), so the dial looks the same either way. With any other look-and-feel it
// paints as any slider. Message thread only.
class KnobSlider : public juce::Slider
{
public:
    void paint(juce::Graphics& g) override;
    void lookAndFeelChanged() override;

private:
    CachedPainting base;
    CachedPainting cap;
};
