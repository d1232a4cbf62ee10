#pragma once

#include <juce_core/juce_core.h>

// The choices of every route-target parameter: "None", then the 29 parameters the engine
// modulates. A route target is saved as its index here, so the order is fixed.
// clang-format off
inline const juce::StringArray modRouteTargetChoices {
    "None",          "tune",          "decay",          "filterACutoff",   "filterAResonance",
    "filterAEnvMod", "filterADecay",  "filterADrive",   "filterBCutoff",   "filterBResonance",
    "filterBEnvMod", "filterBDecay",  "filterBDrive",   "osc1Decay",       "osc2Decay",
    "subLevel",      "subPan",        "subDecay",       "volume",          "accent",
    "slideTime",     "limiterThreshold", "osc1Pan",     "osc2Pan",         "osc1Level",
    "osc2Level",     "osc1Detune",    "osc2Detune",     "phase",           "osc2Phase"
};
// clang-format on

inline constexpr int numModRouteTargetChoices = 30;

// Index to store for a target ID; an ID that is not a modulation target reads as "None".
inline int modRouteTargetIndex(const juce::String& targetId)
{
    return juce::jmax(0, modRouteTargetChoices.indexOf(targetId));
}
