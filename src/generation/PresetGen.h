#pragma once

#include "generation/FactoryPreset.h"
#include "generation/GenreProfile.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// Deterministic preset generation: every value comes from the one juce::Random passed in,
// in a fixed order, so a seed always yields the same preset. A draw is made even where its
// outcome cannot matter; removing one would shift every later value.
namespace PresetGen
{
// Steps per chunk of a chord pattern; the randomizer's melody uses the same table.
inline constexpr std::array<int, 6> chunkLengths { 4, 8, 12, 16, 20, 24 };

// Fills preset.values (sound, modulation routes and all 64 steps) from the profile.
// steps is the pattern length; steps beyond it rest but still consume draws.
void generateInto(FactoryPreset& preset, const GenreProfile& profile, juce::Random& random, int steps);

// The part of generateInto before the steps: sound, sequencer settings and the four routes.
void generateSoundAndRoutes(FactoryPreset& preset, const GenreProfile& profile, juce::Random& random,
                            int steps);

// One stretch of a chord pattern: its steps choose among the chord's tones.
struct ChordChunk
{
    int position = 0;
    int length = 0;
    int root = 0;
    std::vector<int> chord;
    bool halvedGate = false;
};

// Writes all 64 steps chunk by chunk over chords (profiles with useChords) and returns the
// chunks it made, in order.
std::vector<ChordChunk> generateStepsWithChords(FactoryPreset& preset, const GenreProfile& profile,
                                                juce::Random& random, int steps);

// The next note class from the pool: mostly a near step from the previous note, sometimes a leap.
// An empty pool returns previous without a draw.
int pickMusicalNote(const std::vector<int>& pool, int previous, bool hasPrevious, juce::Random& random);
} // namespace PresetGen
