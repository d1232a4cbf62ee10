#pragma once

#include "generation/FactoryPreset.h"

#include <string>

// One step as text: "7/0 A S" for a played step (note class / octave, accent, slide),
// "-" for a rest and "- T" for a tied rest.
inline std::string stepText(const FactoryPreset& preset, int step)
{
    const auto value = [&](const char* suffix) {
        const auto it = preset.values.find("s" + juce::String(step) + suffix);
        return it == preset.values.end() ? -99 : static_cast<int>(it->second);
    };

    if (value("_gate") != 1)
        return value("_tie") == 1 ? "- T" : "-";

    std::string text = std::to_string(value("_noteClass")) + "/" + std::to_string(value("_octave"));
    if (value("_accent") == 1)
        text += " A";
    if (value("_slide") == 1)
        text += " S";
    return text;
}
