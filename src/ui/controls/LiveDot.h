#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The dot with which a curve view shows where its source is now: a disc of diameter 8 in the
// play colour, moving over a picture that stays the same. The view's tick moves it through here,
// so that a tick repaints only where the dot was asked to be and where it is now, and nothing
// when it has not moved. Message thread only.
class LiveDot
{
public:
    static constexpr float diameter = 8.0f;

    // Paints the dot centred on `centre`, or nothing.
    static void paint(juce::Graphics& g, std::optional<juce::Point<float>> centre);

    // Repaints the dot's place last asked for and its new one in `view`, when they differ.
    void moveTo(juce::Component& view, std::optional<juce::Point<float>> centre);

    // Records the dot's new place when the whole view has been asked to repaint.
    void placeAt(std::optional<juce::Point<float>> centre);

private:
    static std::optional<juce::Rectangle<int>> areaAround(std::optional<juce::Point<float>> centre);

    std::optional<juce::Rectangle<int>> requested;
};
