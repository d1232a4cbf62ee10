/*
 * Tracks the screen area a small playback dot covers. moveTo repaints the old and new areas only
 * when they differ. placeAt records the area without repainting, for use when the whole view is
 * being repainted anyway.
 */
#include "ui/controls/LiveDot.h"

#include "ui/style/Theme.h"

std::optional<juce::Rectangle<int>> LiveDot::areaAround(std::optional<juce::Point<float>> centre)
{
    // No centre means no dot and no area.
    if (!centre)
        return std::nullopt;
    // One pixel more on each side for the disc's anti-aliased edge.
    return juce::Rectangle<float>(diameter, diameter)
        .withCentre(*centre)
        .getSmallestIntegerContainer()
        .expanded(1);
}

void LiveDot::paint(juce::Graphics& g, std::optional<juce::Point<float>> centre)
{
    if (!centre)
        return;
    g.setColour(Theme::playIndicator);
    g.fillEllipse(juce::Rectangle<float>(diameter, diameter).withCentre(*centre));
}

void LiveDot::moveTo(juce::Component& view, std::optional<juce::Point<float>> centre)
{
    const auto next = areaAround(centre);
    // An unchanged area means no repaint at all.
    if (next == requested)
        return;
    if (requested)
        view.repaint(*requested);
    if (next)
        view.repaint(*next);
    requested = next;
}

void LiveDot::placeAt(std::optional<juce::Point<float>> centre)
{
    requested = areaAround(centre);
}
