#pragma once

#include "core/RawParameterValues.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// The strip of 64 small cells under the step grid's transport row: every step's gate and accent,
// the page shown, and a mark on the step being played, whichever page holds it.
namespace StepOverviewStrip
{
// What the strip shows; two equal states paint the same pixels.
struct State
{
    std::uint64_t gates = 0;   // bit i: step i is gated
    std::uint64_t accents = 0; // bit i: step i is gated and accented
    int playedStep = -1;       // 0..63, or -1 for none
    int currentPage = 0;

    bool gate(int step) const { return ((gates >> step) & 1u) != 0; }
    bool accent(int step) const { return ((accents >> step) & 1u) != 0; }
    bool operator==(const State& other) const
    {
        return gates == other.gates && accents == other.accents && playedStep == other.playedStep
               && currentPage == other.currentPage;
    }
    bool operator!=(const State& other) const { return !(*this == other); }
};

// Reads the 64 gates (and the accents of the gated steps) from the parameters' atomic values; a
// missing value reads as off. Message thread; no lock.
State read(const RawParameterValues& values, int playedStep, int currentPage);

// Paints the strip into `strip`, with the separators between the pages; nothing when it is empty.
void paint(juce::Graphics& g, juce::Rectangle<int> strip, const State& state);
} // namespace StepOverviewStrip
