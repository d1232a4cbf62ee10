#pragma once

#include "core/ParamIDs.h"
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

// A melody note: once four notes are played, sometimes the note four back, else a musical pick
// from the pool; then, by passingNoteChance, a semitone up or down. The passing-note draw is made
// even at chance 0.
int chooseMelodyNote(const std::vector<int>& pool, const std::vector<int>& history, int previous,
                     bool hasPrevious, float passingNoteChance, juce::Random& random);

// One draw from low toward high, in single precision: difference first, then product, then sum.
// The factory presets depend on this order.
float drawRange(const GenreProfile::Range& range, juce::Random& random);

// Filter A's, then filter B's cutoff, resonance, envelope amount, decay and drive, each a range
// draw from the profile in that order; write(id, value) takes each value.
template <typename Write>
void drawFilterSound(const GenreProfile& profile, juce::Random& random, Write&& write)
{
    namespace P = ParamIDs;
    write(P::filterACutoff, drawRange(profile.filterACutoffRange, random));
    write(P::filterAResonance, drawRange(profile.filterAResonanceRange, random));
    write(P::filterAEnvMod, drawRange(profile.filterAEnvModRange, random));
    write(P::filterADecay, drawRange(profile.filterADecayRange, random));
    write(P::filterADrive, drawRange(profile.driveRange, random));
    write(P::filterBCutoff, drawRange(profile.filterBCutoffRange, random));
    write(P::filterBResonance, drawRange(profile.filterBResonanceRange, random));
    write(P::filterBEnvMod, drawRange(profile.filterBEnvModRange, random));
    write(P::filterBDecay, drawRange(profile.filterBDecayRange, random));
    write(P::filterBDrive, drawRange(profile.driveRange, random));
}
} // namespace PresetGen
