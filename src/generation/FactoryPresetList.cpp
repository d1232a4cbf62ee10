/*
 * Builds the factory preset list by pairing each genre profile from getGenreProfiles with six step
 * counts. Each preset is named from a row of presetNames plus its step count, then filled by
 * PresetGen::generateInto from a juce::Random seeded by the genre and column index. presetNames
 * has five rows, so the code relies on getGenreProfiles returning five genres in the same order.
 */
#include "generation/FactoryPresetList.h"

#include "generation/GenreProfile.h"
#include "generation/PresetGen.h"

#include <array>

std::vector<FactoryPreset> getFactoryPresets()
{
    using NameRow = std::array<juce::String, 6>;
    static const std::array<NameRow, 5> presetNames {
        NameRow { "Quarvo Classic", "Resonant Roller", "Squelch Machine", "Quarvo Fury", "Chicago Warehouse",
                  "Acid Rain" },
        NameRow { "Groove Bounce", "Deep Pulse", "Club Standard", "Peak Time", "Warehouse Groove",
                  "Late Night Roller" },
        NameRow { "Shuffled Roots", "Warm Bounce", "Tribal Pulse", "Sundown Groove", "Earthy Swing",
                  "Savanna Bass" },
        NameRow { "Driving 16ths", "Industrial Grind", "Concrete Pulse", "Dark Matter", "Rave Engine",
                  "Steel Foundry" },
        NameRow { "Late Night Vibes", "Soft Focus", "Velvet Groove", "Moonlight Bounce", "Chill Pulse",
                  "Deep Blue" },
    };
    // Column i pairs presetNames[g][i] with this count, so genre 0, column 0 is named "Quarvo
    // Classic 16".
    static constexpr std::array<int, 6> stepCounts { 16, 16, 32, 32, 64, 64 };
    // Each Techno preset gets its own anchor spacing.
    static constexpr std::array<int, 6> technoRhythmCycles { 3, 5, 3, 5, 7, 5 };

    const auto genres = getGenreProfiles();
    std::vector<FactoryPreset> presets;
    presets.reserve(genres.size() * stepCounts.size());

    for (size_t g = 0; g < genres.size(); ++g)
    {
        for (size_t i = 0; i < stepCounts.size(); ++i)
        {
            FactoryPreset preset;
            preset.genre = genres[g].name;
            preset.name = presetNames[g][i] + " " + juce::String(stepCounts[i]);

            // A copy, so the Techno rhythmCycle override changes only this preset's recipe and
            // leaves genres[g] as it is.
            GenreProfile profile = genres[g];
            if (profile.name == "Techno")
                profile.rhythmCycle = technoRhythmCycles[i];

            // Fixed seeds: the list is the same on every machine and every load.
            juce::Random random(static_cast<juce::int64>(g) * 1000 + 1 + static_cast<juce::int64>(i));
            // The seed is g * 1000 + 1 + i; for example, genre 3, column 4 gives 3005.
            // generateInto then consumes draws in a fixed order, so the same seed yields the same
            // values.
            PresetGen::generateInto(preset, profile, random, stepCounts[i]);
            presets.push_back(std::move(preset));
        }
    }
    return presets;
}
