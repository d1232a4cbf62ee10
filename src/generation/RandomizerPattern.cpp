#include "generation/Randomizer.h"

#include "core/ParamIDs.h"
#include "generation/PresetGen.h"

#include <algorithm>

// Only the steps that play (0 .. patternLength - 1) change; the rest keep what they hold.
void Randomizer::rewritePattern(Scope scope)
{
    if (scope == Scope::Rhythm || scope == Scope::Both)
        rewriteRhythm();
    if (scope == Scope::Melody || scope == Scope::Both)
        rewriteMelody();
}

void Randomizer::rewriteRhythm()
{
    // A cycle of 4 means "no anchors", not an anchor on every fourth step.
    const int cycle = profile->rhythmCycle;
    const bool hasAnchors = cycle != 4 && cycle > 0;

    for (int step = 0; step < patternLength; ++step)
    {
        spareDraw();
        const bool anchor = hasAnchors && step % cycle == 0;
        const bool plays = anchor || random.nextFloat() < profile->gateChance;
        writeSwitch(ParamIdBuilder::step(step, StepField::gate), plays);

        if (plays)
        {
            writeSwitch(ParamIdBuilder::step(step, StepField::accent),
                        random.nextFloat() < profile->accentChance);
            writeSwitch(ParamIdBuilder::step(step, StepField::slide),
                        random.nextFloat() < profile->slideChance);
            writeSwitch(ParamIdBuilder::step(step, StepField::tie), false);
        }
        else
        {
            // A rest keeps its accent and slide.
            writeSwitch(ParamIdBuilder::step(step, StepField::tie), random.nextFloat() < profile->tieChance);
        }
    }
}

void Randomizer::rewriteMelody()
{
    history.clear();
    previousNote = 0;
    hasPreviousNote = false;

    const auto& intervals = *keyIntervals;

    // A profile that asks for chords but has none plays the plain scale.
    if (!profile->useChords || profile->chords.empty())
    {
        std::vector<int> pool;
        for (int interval : intervals)
            pool.push_back((interval + keyRoot) % 12);

        for (int step = 0; step < patternLength; ++step)
            melodyStep(step, pool);
        return;
    }

    // Chords are built on degrees of the key's scale, never on the profile's chord roots.
    const auto& lengths = PresetGen::chunkLengths;
    for (int position = 0; position < patternLength;)
    {
        const int length =
            std::min(lengths[static_cast<size_t>(random.nextInt(static_cast<int>(lengths.size())))],
                     patternLength - position);
        const int degree = intervals[static_cast<size_t>(random.nextInt(static_cast<int>(intervals.size())))];
        const int chordRoot = (degree + keyRoot) % 12;
        const auto& chord =
            profile->chords[static_cast<size_t>(random.nextInt(static_cast<int>(profile->chords.size())))];

        std::vector<int> pool;
        for (int tone : chord)
            pool.push_back((tone + chordRoot) % 12);

        for (int step = position; step < position + length; ++step)
            melodyStep(step, pool);

        position += length;
    }
}

// The melody ignores the gates: a resting step gets a new note class too.
void Randomizer::melodyStep(int step, const std::vector<int>& pool)
{
    spareDraw();

    const int note = PresetGen::chooseMelodyNote(pool, history, previousNote, hasPreviousNote,
                                                 profile->passingNoteChance, random);
    write(ParamIdBuilder::step(step, StepField::noteClass), static_cast<float>(note));
    history.push_back(note);

    const auto& octaves = profile->octavePool;
    if (random.nextFloat() < 0.5f && !octaves.empty())
        write(ParamIdBuilder::step(step, StepField::octave),
              static_cast<float>(
                  octaves[static_cast<size_t>(random.nextInt(static_cast<int>(octaves.size())))]));

    previousNote = note;
    hasPreviousNote = true;
}
