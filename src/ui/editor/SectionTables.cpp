#include "ui/editor/SectionTables.h"

#include "core/ChoiceLists.h"
#include "core/ParamIDs.h"
#include "ui/style/Theme.h"

// The two oscillators share their layout and differ in their texts: oscillator 1 carries tooltips
// that oscillator 2 lacks, adds its caption after its box, and makes its Phase knob first. The sub
// has a second box (its octave), two knobs in row A, its Decay knob at the left of row B, and no
// delay.
namespace SectionTables
{
namespace
{
const OscSectionLayout oscillatorLayout {
    62,                // onColumnWidth
    4,                 // rowAKnobCount: Level, Detune, Phase, Pan
    KnobShares::equal, // rowAShares
    70,                // rowBLeftKnobWidth: Latency
    70,                // rowBRightKnobWidth: Decay
};

constexpr ChoiceTexts waveforms = choiceTexts(ChoiceLists::waveforms);
} // namespace

const OscSectionTable oscillator1 {
    "OSC 1",
    &ParamIDs::osc1Enabled,
    0, // levelIndex
    "Turns Oscillator 1 on or off.",
    &ParamIDs::osc1Locked,
    {
        { &ParamIDs::waveform, waveforms, "Osc 1's waveform shape.", "Wave", 62, 4 },
    },
    false, // captionsBeforeBoxes
    { { &ParamIDs::osc1Level, "Level" },
      { &ParamIDs::osc1Detune, "Detune" },
      { &ParamIDs::phase, "Phase" },
      { &ParamIDs::osc1Pan, "Pan" },
      { &ParamIDs::osc1Latency, "Latency" },
      { &ParamIDs::osc1Decay, "Decay",
        "Osc 1's own amp envelope decay - filtering now lives in the Filter panel." } },
    { 2, 0, 3, 1, 4, 5 }, // knobBuildOrder: Phase, Level, Pan, Detune, Latency, Decay
    oscillatorLayout,
    &ParamIDs::osc1LatencySync,
    &ParamIDs::osc1LatencyRate,
};

const OscSectionTable oscillator2 {
    "OSC 2",
    &ParamIDs::osc2Enabled,
    1,  // levelIndex
    "", // onTooltip: none
    &ParamIDs::osc2Locked,
    {
        { &ParamIDs::osc2Waveform, waveforms, "", "Wave", 62, 4 },
    },
    true, // captionsBeforeBoxes
    { { &ParamIDs::osc2Level, "Level" },
      { &ParamIDs::osc2Detune, "Detune" },
      { &ParamIDs::osc2Phase, "Phase" },
      { &ParamIDs::osc2Pan, "Pan" },
      { &ParamIDs::osc2Latency, "Latency" },
      { &ParamIDs::osc2Decay, "Decay" } },
    { 0, 1, 2, 3, 4, 5 }, // knobBuildOrder
    oscillatorLayout,
    &ParamIDs::osc2LatencySync,
    &ParamIDs::osc2LatencyRate,
};

const OscSectionTable sub {
    "SUB",
    &ParamIDs::subEnabled,
    2, // levelIndex
    "Turns the Sub oscillator on or off - a simple dedicated low-end layer.",
    &ParamIDs::subLocked,
    {
        { &ParamIDs::subWaveform, choiceTexts(ChoiceLists::subWaveforms), "", "Wave", 72, 6 },
        { &ParamIDs::subOctave, choiceTexts(ChoiceLists::subOctaves),
          "Whole-octave pitch shift for the sub, relative to the note played.", "Octave", 64, 6 },
    },
    false, // captionsBeforeBoxes
    { { &ParamIDs::subLevel, "Level" }, { &ParamIDs::subPan, "Pan" }, { &ParamIDs::subDecay, "Decay" } },
    { 0, 1, 2 }, // knobBuildOrder
    {
        56,                        // onColumnWidth
        2,                         // rowAKnobCount: Level, Pan
        KnobShares::lastTakesRest, // rowAShares
        90,                        // rowBLeftKnobWidth: Decay
        0,                         // rowBRightKnobWidth: none
    },
};

const std::vector<KnobEntry> masterKnobs {
    { &ParamIDs::tune, "Tune" },
    { &ParamIDs::decay, "Decay", "The shared final amp envelope's decay time." },
    { &ParamIDs::slideTime, "Slide Time", "", &Theme::cool },
    { &ParamIDs::accent, "Accent", "", &Theme::warn },
    { &ParamIDs::volume, "Volume" },
};
} // namespace SectionTables
