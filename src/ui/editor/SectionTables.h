#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <vector>

// The editor's sound sections as data: what oscillator 1, oscillator 2 and the sub show on their
// plates, and the knobs of the MASTER row. The editor builds each section from its table
// (PluginEditorSections.cpp) and lays it out from it (SectionLayout.cpp), one builder and one
// layout for all three oscillator sections; where two sections differ, a field of the table says
// how. IDs point at ParamIDs' constants; an empty tooltip is none. Read-only data.

// A choice parameter's item texts, listed as combo-box items 1..n in the parameter's order.
struct ChoiceTexts
{
    const char* const* texts;
    int count;
};

template <size_t N>
constexpr ChoiceTexts choiceTexts(const char* const (&texts)[N])
{
    return { texts, static_cast<int>(N) };
}

struct KnobEntry
{
    const juce::String* paramId;
    const char* label;
    const char* tooltip = "";
    // None: the knob's default, the accent colour.
    const juce::Colour* tint = nullptr;
};

// A combo box with its caption above it, in a column of a section's row A.
struct CaptionedBoxEntry
{
    const juce::String* paramId;
    ChoiceTexts items;
    const char* tooltip;
    const char* caption;
    int columnWidth;
    int gapAfter;
};

// How knobs share a row: `equal` gives each (row width) / n and leaves the remainder empty;
// `lastTakesRest` gives the last knob what the others leave.
enum class KnobShares
{
    equal,
    lastTakesRest,
};

// Where an oscillator section's controls go on its OscPanel. Row A, under the title strip: the On
// toggle's column, the captioned boxes, then the first `rowAKnobCount` knobs. Row B: the next knob
// at the left, the one after it (when `rowBRightKnobWidth` > 0) at the right, the delay's Sync
// toggle and rate box when the section has a delay, and the live waveform's plate in what is left.
struct OscSectionLayout
{
    int onColumnWidth;
    int rowAKnobCount;
    KnobShares rowAShares;
    int rowBLeftKnobWidth;
    int rowBRightKnobWidth;
};

// One oscillator section: its plate, toggles, boxes and knobs.
struct OscSectionTable
{
    const char* title;
    const juce::String* enabledId; // the plate's and the On toggle's parameter
    size_t levelIndex;             // which of the processor's published oscillator levels the plate shows
    const char* onTooltip;
    const juce::String* lockId;
    std::vector<CaptionedBoxEntry> boxes; // left to right
    bool captionsBeforeBoxes;             // the order in which each box and its caption are added
    std::vector<KnobEntry> knobs;         // in the layout's order: row A from the left, then row B
    std::vector<size_t> knobBuildOrder;   // indices of `knobs`, in the order they are made and added
    OscSectionLayout layout;
    // The delay's Sync toggle and rate box; none in a section without a delay.
    const juce::String* delaySyncId = nullptr;
    const juce::String* delayRateId = nullptr;
};

namespace SectionTables
{
extern const OscSectionTable oscillator1;
extern const OscSectionTable oscillator2;
extern const OscSectionTable sub;

// The MASTER row, left to right; made and added in this order, sharing the row equally.
extern const std::vector<KnobEntry> masterKnobs;
} // namespace SectionTables
