#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// Where the breakpoint editor draws its plot inside a component of a given size, and the
// mapping between a breakpoint's value (x 0..1 across, y -1..1 bottom to top) and pixels.
// The plot is the bounds inset by 12 on every side, less a 16-pixel band on top for the hint.
struct BreakpointPlot
{
    static constexpr float inset = 12.0f;
    static constexpr float hintBand = 16.0f;

    static BreakpointPlot forSize(int componentWidth, int componentHeight)
    {
        BreakpointPlot plot;
        plot.width = juce::jmax(0.0f, static_cast<float>(componentWidth) - 2.0f * inset);
        const float belowInset = juce::jmax(0.0f, static_cast<float>(componentHeight) - 2.0f * inset);
        const float band = juce::jmin(hintBand, belowInset);
        plot.top = inset + band;
        plot.height = belowInset - band;
        return plot;
    }

    juce::Point<float> toPixel(float x, float y) const
    {
        return { x * width + left, (0.5f - 0.5f * y) * height + top };
    }

    // The value under a mouse position, clamped to the plot. None while the plot has no area:
    // a position cannot be read from a zero-sized plot.
    std::optional<juce::Point<float>> fromMouse(juce::Point<float> mouse) const
    {
        if (width <= 0.0f || height <= 0.0f)
            return std::nullopt;
        const float x = (mouse.x - left) / width;
        const float y = 2.0f * (0.5f - (mouse.y - top) / height);
        return juce::Point<float> { x < 0.0f ? 0.0f : juce::jmin(1.0f, x),
                                    y < -1.0f ? -1.0f : juce::jmin(1.0f, y) };
    }

    float left = inset;
    float top = inset;
    float width = 0.0f;
    float height = 0.0f;
};
