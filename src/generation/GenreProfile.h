#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

// The recipe a genre's presets and randomized patches are drawn from. Plain value type:
// the factory-preset list and the randomizer work on copies.
struct GenreProfile
{
    // A draw runs from low toward high, so low > high is allowed.
    struct Range
    {
        float low = 0.0f;
        float high = 0.0f;

        bool operator==(const Range& other) const { return low == other.low && high == other.high; }
        bool operator!=(const Range& other) const { return !(*this == other); }
    };

    GenreProfile();

    juce::String name;
    float sawChance;
    Range decayRange;
    Range accentRange;
    Range bpmRange;
    Range swingRange;
    Range slideTimeRange;
    Range filterACutoffRange;
    Range filterAResonanceRange;
    Range filterAEnvModRange;
    Range filterADecayRange;
    Range filterBCutoffRange;
    Range filterBResonanceRange;
    Range filterBEnvModRange;
    Range filterBDecayRange;
    Range driveRange;
    Range osc1DecayRange;
    Range osc2DecayRange;
    float gateChance;
    float accentChance;
    float slideChance;
    float tieChance;
    float passingNoteChance;
    int rhythmCycle; // 4 means no anchors
    std::vector<int> notePool;
    std::vector<int> octavePool;
    bool useChords;
    std::vector<int> chordRoots;
    std::vector<std::vector<int>> chords;
    bool hasFixedRoute;
    int fixedRouteSource; // 0, 1 the LFOs; 2, 3 the envelopes
    juce::String fixedRouteTarget;
    float fixedRouteDepth;
    int fixedLfoWaveform;
    bool fixedLfoSync;
    float fixedLfoRateHz;
    int fixedLfoSyncRate;
    bool fixedEnvLoop;
    std::array<float, 4> fixedEnvAdsr; // attack, decay, sustain, release
    float modSourceChance;
    bool subOn;
    Range subLevelRange;
    Range subDecayRange;

    bool operator==(const GenreProfile& other) const;
    bool operator!=(const GenreProfile& other) const { return !(*this == other); }
};

// The five genres; the position in the list is the genre index used everywhere.
std::vector<GenreProfile> getGenreProfiles();
