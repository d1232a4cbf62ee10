#pragma once

#include <juce_graphics/juce_graphics.h>

// Stateless painters for the moulded-hardware surfaces. Each leaves the context's clip and
// transform as it found them, and an area too small for it draws nothing.
namespace SkeuoPanel
{
// A bevelled plate: fill, top sheen, vignette, edge highlight and shadow, accent outline.
void paintPanel(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, juce::Colour fill,
                float accentAlpha, float outlineThickness);

// The brown inset plate that carries a live waveform.
void paintFillerPlate(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);

// A dark well with an inner shadow and a 6 x 4 grid, behind the curve views.
void paintRecessedWell(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);

// An animated sketch of two and a half sine cycles; `level` 0..1 sets height and brightness.
void paintLiveWaveform(juce::Graphics& g, juce::Rectangle<float> area, float level, float phase);

// How many segments the waveform sketch of an area `width` pixels wide has.
int liveWaveformSegments(float width);
} // namespace SkeuoPanel
