#pragma once

#include "generation/GenreProfile.h"
#include "generation/PatchAccess.h"

#include <juce_core/juce_core.h>

#include <vector>

// The Randomize action: rewrites toward one genre the sound and modulation settings of every
// unlocked panel, then the rhythm, the melody or both of the pattern.
//
// Every random value comes from the one juce::Random passed in, in a fixed order. Spare draws
// stand at fixed places and a locked panel skips exactly its own draws, so the sequence (and
// with it every later value) depends only on the generator's state, the locks and the switches.
class Randomizer
{
public:
    enum class Scope
    {
        Melody = 0,
        Rhythm = 1,
        Both = 2
    };

    Randomizer(PatchAccess& patch, juce::Random& random);

    // One pass toward `profile`. genreIndex picks the chance that a modulation source without a
    // fixed route is used (an index outside the genre table reads as genre 0).
    void run(const GenreProfile& profile, int genreIndex, Scope scope);

private:
    // Sound and modulation (RandomizerSound.cpp), in the order they draw.
    void chooseKey();
    void rewriteMaster();
    void rewriteFilter();
    void settleOscillatorSwitches();
    void rewriteOscillator(int oscillator);
    void rewriteSub();
    void rewriteLimiter();
    void rewriteSwing();
    void rewriteModulation(int genreIndex);
    std::vector<juce::String> modulationTargets() const;

    // Pattern (RandomizerPattern.cpp).
    void rewritePattern(Scope scope);
    void rewriteRhythm();
    void rewriteMelody();
    void melodyStep(int step, const std::vector<int>& pool);

    bool isOn(const juce::String& id) const;
    void write(const juce::String& id, float plainValue);
    void writeSwitch(const juce::String& id, bool on);
    float drawRange(float low, float high);
    float drawRange(const GenreProfile::Range& range);
    void spareDraw();

    PatchAccess& patch;
    juce::Random& random;
    const GenreProfile* profile = nullptr;

    int patternLength = 1;
    int keyRoot = 0;
    const std::vector<int>* keyIntervals = nullptr;
    bool osc1On = false;
    bool osc2On = false;
    bool subOn = false;

    // Melody state of one pass.
    std::vector<int> history;
    int previousNote = 0;
    bool hasPreviousNote = false;
};
