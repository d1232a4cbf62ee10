/*
 * Rewrites a live patch through PatchAccess from a genre profile, skipping each section whose lock
 * switch is on. run stores the profile pointer and a clamped pattern length, chooses a key, then
 * rewrites the sections in a fixed order. It clears the pointer at the end, so helpers that read
 * profile are valid only during run. Every draw comes from the shared juce::Random.
 */
#include "generation/Randomizer.h"

#include "core/ParamIDs.h"
#include "generation/PresetGen.h"
#include "generation/ScaleIntervals.h"

namespace P = ParamIDs;

Randomizer::Randomizer(PatchAccess& patchToRewrite, juce::Random& randomSource)
    : patch(patchToRewrite),
      random(randomSource)
{
}

void Randomizer::run(const GenreProfile& genre, int genreIndex, Scope scope)
{
    profile = &genre;
    // Clamped to 1..64; a stored 0 becomes 1.
    patternLength = juce::jlimit(1, 64, static_cast<int>(patch.getPlainValue(P::patternLength)));

    // The key is chosen before any section, even when every section is locked.
    chooseKey();

    if (!isOn(P::masterLocked))
        rewriteMaster();
    if (!isOn(P::filterLocked))
        rewriteFilter();

    settleOscillatorSwitches();
    if (!isOn(P::osc1Locked))
        rewriteOscillator(1);
    if (!isOn(P::osc2Locked))
        rewriteOscillator(2);

    rewriteSub();

    if (!isOn(P::limiterLocked))
        rewriteLimiter();
    if (!isOn(P::seqLocked))
        rewriteSwing();
    if (!isOn(P::modLocked))
        rewriteModulation(genreIndex);

    // The pattern is rewritten last, after modulation, and only when the sequencer is unlocked.
    if (!isOn(P::seqLocked))
        rewritePattern(scope);

    profile = nullptr;
}

void Randomizer::chooseKey()
{
    if (isOn(P::keyOverrideEnabled))
    {
        keyRoot = juce::jlimit(0, 11, static_cast<int>(patch.getPlainValue(P::keyOverrideRoot)));
        keyIntervals = &scaleIntervals(static_cast<int>(patch.getPlainValue(P::keyOverrideScale)));
        return;
    }

    // Two draws: a root from 0 to 11, then a scale index from 0 to 11.
    keyRoot = random.nextInt(12);
    keyIntervals = &scaleIntervals(random.nextInt(12));
}

bool Randomizer::isOn(const juce::String& id) const
{
    // A switch counts as on above 0.5, so both a plain 1 and a partial value such as 0.7 read as
    // on.
    return patch.getPlainValue(id) > 0.5f;
}

void Randomizer::write(const juce::String& id, float plainValue)
{
    patch.setPlainValue(id, plainValue);
}

void Randomizer::writeSwitch(const juce::String& id, bool on)
{
    patch.setPlainValue(id, on ? 1.0f : 0.0f);
}

float Randomizer::drawRange(float low, float high)
{
    return PresetGen::drawRange({ low, high }, random);
}

float Randomizer::drawRange(const GenreProfile::Range& range)
{
    return PresetGen::drawRange(range, random);
}

// A draw whose value is unused; it keeps the later draws in their places.
void Randomizer::spareDraw()
{
    juce::ignoreUnused(random.nextFloat());
}
