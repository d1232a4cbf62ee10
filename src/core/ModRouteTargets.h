#pragma once

#include <juce_core/juce_core.h>

// The 29 parameters the engine modulates, in the order of the route targets' choices. A route
// target is saved as its index there, so the order is fixed.
// clang-format off
#define ZELKOR_MOD_TARGETS(X)                                                                       \
    X(tune) X(decay) X(filterACutoff) X(filterAResonance) X(filterAEnvMod) X(filterADecay)          \
    X(filterADrive) X(filterBCutoff) X(filterBResonance) X(filterBEnvMod) X(filterBDecay)           \
    X(filterBDrive) X(osc1Decay) X(osc2Decay) X(subLevel) X(subPan) X(subDecay) X(volume) X(accent) \
    X(slideTime) X(limiterThreshold) X(osc1Pan) X(osc2Pan) X(osc1Level) X(osc2Level)               \
    X(osc1Detune) X(osc2Detune) X(phase) X(osc2Phase)
// clang-format on

// A modulation target by its index among the choices, for code that must not look targets up by
// name (the audio thread).
enum class ModTarget : int
{
    none = 0,
#define ZELKOR_MOD_TARGET_ENUMERATOR(name) name,
    ZELKOR_MOD_TARGETS(ZELKOR_MOD_TARGET_ENUMERATOR)
#undef ZELKOR_MOD_TARGET_ENUMERATOR
};

// The choices of every route-target parameter: "None", then the 29 targets.
inline const juce::StringArray modRouteTargetChoices { "None",
#define ZELKOR_MOD_TARGET_NAME(name) #name,
                                                       ZELKOR_MOD_TARGETS(ZELKOR_MOD_TARGET_NAME)
#undef ZELKOR_MOD_TARGET_NAME
};

inline constexpr int numModRouteTargetChoices = 30;

// Index to store for a target ID; an ID that is not a modulation target reads as "None".
inline int modRouteTargetIndex(const juce::String& targetId)
{
    return juce::jmax(0, modRouteTargetChoices.indexOf(targetId));
}
