#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The dot with which a curve view shows where its source is now: a disc of diameter 8 in the
// play colour, moving over a picture that stays the same. The view paints it through here, so
// that a timer tick repaints only where the dot was and where it is now, and nothing when it has
// not moved. Message thread only.
class LiveDot
{
public:
    static constexpr float diameter = 8.0f;

    // Paints the dot centred on `centre`, or nothing, and remembers where.
    void paint(juce::Graphics& g, std::optional<juce::Point<float>> centre);

    // Repaints the dot's last painted place and its new one in `view`, when they differ.
    void moveTo(juce::Component& view, std::optional<juce::Point<float>> centre) const;

private:
    static std::optional<juce::Rectangle<int>> areaAround(std::optional<juce::Point<float>> centre);

    std::optional<juce::Rectangle<int>> painted;
};
