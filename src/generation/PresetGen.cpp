/*
 * Generates a preset's parameter values from a genre profile and a single juce::Random, writing
 * each value into preset.values by parameter ID. generateInto first writes the sound, sequencer
 * settings and four modulation sources, then all 64 steps, using either independent gated steps or
 * chord chunks. The step writers share a StepState holding the last note, its octave and the note
 * history. chooseMelodyNote and pickMusicalNote read that state to shape the melody. The draw
 * order is fixed, so reordering calls or removing a draw changes every later value.
 */
#include "generation/PresetGen.h"

#include "core/ModRouteTargets.h"
#include "core/ParamIDs.h"

#include <algorithm>
#include <cstdlib>

namespace
{
namespace P = ParamIDs;
using PresetGen::drawRange;

// Pattern state carried from step to step (and across chord chunks).
struct StepState
{
    // The last played note class; rests repeat it, so a rest carries the pitch of the note before
    // it.
    int previous = 0;
    // Stays false until the first note plays, which makes that first pick uniform.
    bool hasPrevious = false;
    int lastOctave = 0;
    // Every played note in order; chooseMelodyNote reads the entry four back.
    std::vector<int> history;
};

// Writes all six fields, so every step has a complete entry whether it plays or not.
void writeStep(FactoryPreset& preset, int step, int note, int octave, bool gate, bool accent, bool slide,
               bool tie)
{
    auto& v = preset.values;
    const auto id = [step](const char* suffix) { return ParamIdBuilder::step(step, suffix); };
    v[id(StepField::noteClass)] = static_cast<float>(note);
    v[id(StepField::octave)] = static_cast<float>(octave);
    v[id(StepField::gate)] = gate ? 1.0f : 0.0f;
    v[id(StepField::accent)] = accent ? 1.0f : 0.0f;
    v[id(StepField::slide)] = slide ? 1.0f : 0.0f;
    v[id(StepField::tie)] = tie ? 1.0f : 0.0f;
}

// Gate, accent and slide are off; before any note has played the rest holds note 0, octave 0.
void writeRest(FactoryPreset& preset, int step, const StepState& state, bool tie)
{
    writeStep(preset, step, state.previous, state.lastOctave, false, false, false, tie);
}

bool drawTie(const GenreProfile& profile, juce::Random& random)
{
    return random.nextFloat() < profile.tieChance;
}

// One played step, shared by the simple and the chord step generators.
void playStep(FactoryPreset& preset, int step, const std::vector<int>& pool, const GenreProfile& profile,
              juce::Random& random, StepState& state)
{
    // Draw order is the note's draws, then octave, accent and slide; a played step is never tied.
    const int note = PresetGen::chooseMelodyNote(pool, state.history, state.previous, state.hasPrevious,
                                                 profile.passingNoteChance, random);
    const int octave =
        profile.octavePool[static_cast<size_t>(random.nextInt(static_cast<int>(profile.octavePool.size())))];
    const bool accent = random.nextFloat() < profile.accentChance;
    const bool slide = random.nextFloat() < profile.slideChance;

    writeStep(preset, step, note, octave, true, accent, slide, false);

    state.history.push_back(note);
    state.previous = note;
    state.hasPrevious = true;
    state.lastOctave = octave;
}

// Keeps first-seen order and drops duplicates. The + 12 corrects C++'s negative remainder, so -1
// becomes 11.
std::vector<int> distinctPitchClasses(const std::vector<int>& notes)
{
    std::vector<int> pool;
    for (const int x : notes)
    {
        int pc = x % 12;
        if (pc < 0)
            pc += 12;
        if (std::find(pool.begin(), pool.end(), pc) == pool.end())
            pool.push_back(pc);
    }
    return pool;
}

void generateSimpleSteps(FactoryPreset& preset, const GenreProfile& profile, juce::Random& random, int steps)
{
    const auto pool = distinctPitchClasses(profile.notePool);
    StepState state;

    // Writes all 64 steps regardless of the pattern length.
    for (int s = 0; s < 64; ++s)
    {
        if (s >= steps)
        {
            // Step 0 reaches this branch only when steps is 0 or less, and then it makes no tie
            // draw.
            writeRest(preset, s, state, s != 0 && drawTie(profile, random));
            continue;
        }

        const bool anchor = profile.rhythmCycle != 4 && s % profile.rhythmCycle == 0;
        // Step 0 and anchors skip the gate draw by short-circuit, so an anchor shifts every later
        // draw compared with a free step.
        const bool plays = s == 0 || anchor || profile.gateChance > random.nextFloat();

        if (plays)
            playStep(preset, s, pool, profile, random, state);
        else
            writeRest(preset, s, state, drawTie(profile, random));
    }
}

// random.nextInt(12) indexes this fixed order, so reordering it changes which target a seed picks.
const std::array<juce::String, 12>& candidateTargets()
{
    static const std::array<juce::String, 12> targets {
        P::filterACutoff,    P::filterAResonance, P::filterAEnvMod, P::filterBCutoff,
        P::filterBResonance, P::filterBEnvMod,    P::osc1Pan,       P::osc2Pan,
        P::filterADrive,     P::filterBDrive,     P::subLevel,      P::accent
    };
    return targets;
}

// Sources 0 and 1 are LFOs; sources 2 and 3 are envelopes 0 and 1. A forced source makes no chance
// draw.
void generateModSource(FactoryPreset& preset, const GenreProfile& profile, juce::Random& random, int source)
{
    auto& v = preset.values;
    const auto routeTarget = ParamIdBuilder::modRouteTarget(source);
    const bool forced = profile.hasFixedRoute && profile.fixedRouteSource == source;

    if (!forced && !(profile.modSourceChance > random.nextFloat()))
    {
        // An inactive source gets only route target 0; none of its other settings are written.
        v[routeTarget] = 0.0f;
        return;
    }

    if (source >= 2)
    {
        const int n = source - 2;
        const auto env = [n](const char* suffix) { return ParamIdBuilder::env(n, suffix); };
        if (forced)
        {
            v[env(EnvField::loop)] = profile.fixedEnvLoop ? 1.0f : 0.0f;
            v[env(EnvField::attack)] = profile.fixedEnvAdsr[0];
            v[env(EnvField::decay)] = profile.fixedEnvAdsr[1];
            v[env(EnvField::sustain)] = profile.fixedEnvAdsr[2];
            v[env(EnvField::release)] = profile.fixedEnvAdsr[3];
        }
        else
        {
            v[env(EnvField::loop)] = random.nextBool() ? 1.0f : 0.0f;
            // Attack falls between 0.005 and 0.3, decay and release between 0.1 and 1.0, and
            // sustain between 0 and 0.6.
            v[env(EnvField::attack)] = random.nextFloat() * 0.29500002f + 0.005f;
            v[env(EnvField::decay)] = random.nextFloat() * 0.9f + 0.1f;
            v[env(EnvField::sustain)] = random.nextFloat() * 0.6f;
            v[env(EnvField::release)] = random.nextFloat() * 0.9f + 0.1f;
        }
    }
    else
    {
        const auto lfo = [source](const char* suffix) { return ParamIdBuilder::lfo(source, suffix); };
        if (forced)
        {
            v[lfo(LfoField::waveform)] = static_cast<float>(profile.fixedLfoWaveform);
            v[lfo(LfoField::sync)] = profile.fixedLfoSync ? 1.0f : 0.0f;
            v[lfo(LfoField::rateHz)] = profile.fixedLfoRateHz;
            v[lfo(LfoField::syncRate)] = static_cast<float>(profile.fixedLfoSyncRate);
        }
        else
        {
            // The waveform index is 0 to 7, the rate 0.05 to 3 Hz and the sync rate 5 to 10.
            v[lfo(LfoField::waveform)] = static_cast<float>(random.nextInt(8));
            v[lfo(LfoField::sync)] = random.nextBool() ? 1.0f : 0.0f;
            v[lfo(LfoField::rateHz)] = random.nextFloat() * 2.95f + 0.05f;
            v[lfo(LfoField::syncRate)] = static_cast<float>(random.nextInt(6) + 5);
        }
        // Written as 0 for both forced and drawn LFOs.
        v[lfo(LfoField::retrigger)] = 0.0f;
    }

    // The target draw comes after the settings; a forced route uses its fixed target with no draw.
    const juce::String target =
        forced ? profile.fixedRouteTarget : candidateTargets()[static_cast<size_t>(random.nextInt(12))];
    v[routeTarget] = static_cast<float>(modRouteTargetIndex(target));
    // A drawn depth lies between 0.2 and 0.5.
    v[ParamIdBuilder::modRouteDepth(source)] =
        forced ? profile.fixedRouteDepth : random.nextFloat() * 0.3f + 0.2f;
}
} // namespace

namespace PresetGen
{
float drawRange(const GenreProfile::Range& range, juce::Random& random)
{
    const float t = random.nextFloat();
    // For example, range {150, 500} with t = 0.25 gives 350 * 0.25 + 150 = 237.5.
    return (range.high - range.low) * t + range.low;
}

int chooseMelodyNote(const std::vector<int>& pool, const std::vector<int>& history, int previous,
                     bool hasPrevious, float passingNoteChance, juce::Random& random)
{
    // The 0.18 draw is made only once four notes exist, so each of the first four notes uses one
    // draw fewer.
    const bool repeatFourBack = history.size() >= 4 && random.nextFloat() < 0.18f;
    int note =
        repeatFourBack ? history[history.size() - 4] : pickMusicalNote(pool, previous, hasPrevious, random);

    // When a passing note is taken, a second draw picks the direction; 0 moved down becomes (0 +
    // 11) % 12 = 11.
    if (random.nextFloat() < passingNoteChance)
        note = random.nextBool() ? (note + 1) % 12 : (note + 11) % 12;
    return note;
}

int pickMusicalNote(const std::vector<int>& pool, int previous, bool hasPrevious, juce::Random& random)
{
    if (pool.empty())
        return previous;

    const int size = static_cast<int>(pool.size());
    if (!hasPrevious)
        return pool[static_cast<size_t>(random.nextInt(size))];

    // In 12% of cases the pick is uniform and ignores distance, allowing a leap.
    if (0.12f > random.nextFloat())
        return pool[static_cast<size_t>(random.nextInt(size))];

    // Near notes weigh more; a repeat weighs less than a semitone step.
    std::vector<float> weights;
    weights.reserve(pool.size());
    float sum = 0.0f;
    for (const int n : pool)
    {
        const int raw = std::abs(n - previous);
        // Distance on the 12-step circle; for example, previous 1 and note 11 give raw 10 and
        // distance 2.
        const int distance = 12 - raw < raw ? 12 - raw : raw;
        // Distance 1 weighs 1.0, distance 2 weighs 1 / 1.9 ≈ 0.53 and distance 6 weighs 1 / 5.5 ≈
        // 0.18.
        const float weight = distance == 0 ? 0.35f : 1.0f / (static_cast<float>(distance - 1) * 0.9f + 1.0f);
        weights.push_back(weight);
        sum += weight;
    }

    // Roulette pick over the weights; pool.back() catches rounding that leaves t just above 0.
    float t = sum * random.nextFloat();
    for (size_t i = 0; i < pool.size(); ++i)
    {
        t -= weights[i];
        if (t <= 0.0f)
            return pool[i];
    }
    return pool.back();
}

std::vector<ChordChunk> generateStepsWithChords(FactoryPreset& preset, const GenreProfile& profile,
                                                juce::Random& random, int steps)
{
    StepState state;
    std::vector<ChordChunk> chunks;
    int position = 0;

    while (position < 64)
    {
        // The last chunk is cut to fit; for example, position 60 with a drawn 24 gives 4. Each
        // chunk draws length, root and chord in that order.
        const int length = std::min(chunkLengths[static_cast<size_t>(random.nextInt(6))], 64 - position);
        const int root =
            profile
                .chordRoots[static_cast<size_t>(random.nextInt(static_cast<int>(profile.chordRoots.size())))];
        const auto& chord =
            profile.chords[static_cast<size_t>(random.nextInt(static_cast<int>(profile.chords.size())))];

        // Parity of position / length with the chunk's own length, not a chunk count.
        const bool halved = (position / length) % 2 == 1;
        const float gateChance = halved ? profile.gateChance * 0.5f : profile.gateChance;

        std::vector<int> tones;
        tones.reserve(chord.size());
        for (const int offset : chord)
            tones.push_back((offset + root) % 12);

        for (int s = position; s < position + length; ++s)
        {
            if (s >= steps)
            {
                // Past the pattern length the step rests with no tie draw, unlike in
                // generateSimpleSteps.
                writeRest(preset, s, state, false);
                continue;
            }

            // Step 0 always plays and makes no gate draw.
            if (s == 0 || gateChance > random.nextFloat())
                playStep(preset, s, tones, profile, random, state);
            else
                writeRest(preset, s, state, drawTie(profile, random));
        }

        // Records the cut length, so the chunks' lengths always sum to 64.
        chunks.push_back({ position, length, root, chord, halved });
        position += length;
    }
    return chunks;
}

void generateSoundAndRoutes(FactoryPreset& preset, const GenreProfile& profile, juce::Random& random,
                            int steps)
{
    auto& v = preset.values;

    v[P::waveform] = random.nextFloat() < profile.sawChance ? 0.0f : 1.0f;
    v[P::tune] = 0.0f;
    v[P::decay] = drawRange(profile.decayRange, random);
    v[P::accent] = drawRange(profile.accentRange, random);
    v[P::volume] = 0.85f;
    v[P::slideTime] = drawRange(profile.slideTimeRange, random);
    v[P::limiterThreshold] = -3.0f;
    v[P::osc1Route] = 1.0f;
    v[P::osc2Route] = 1.0f;
    v[P::subRoute] = 1.0f;

    drawFilterSound(profile, random, [&v](const juce::String& id, float value) { v[id] = value; });

    v[P::osc1Decay] = drawRange(profile.osc1DecayRange, random);
    v[P::osc2Decay] = drawRange(profile.osc2DecayRange, random);

    v[P::subEnabled] = profile.subOn ? 1.0f : 0.0f;
    // When the sub is off, nothing here is written or drawn, which shifts every later draw.
    if (profile.subOn)
    {
        v[P::subLevel] = drawRange(profile.subLevelRange, random);
        v[P::subDecay] = drawRange(profile.subDecayRange, random);
        v[P::subOctave] = 1.0f;
    }

    v[P::seqRate] = 1.0f;
    v[P::seqBpm] = drawRange(profile.bpmRange, random);
    v[P::swing] = drawRange(profile.swingRange, random);
    // Stored as given, while the step writers still fill all 64 steps.
    v[P::patternLength] = static_cast<float>(steps);

    for (int source = 0; source < 4; ++source)
        generateModSource(preset, profile, random, source);
}

void generateInto(FactoryPreset& preset, const GenreProfile& profile, juce::Random& random, int steps)
{
    // Sound and routes draw before the steps; swapping the order would change both.
    generateSoundAndRoutes(preset, profile, random, steps);

    if (profile.useChords)
        generateStepsWithChords(preset, profile, random, steps);
    else
        generateSimpleSteps(preset, profile, random, steps);
}
} // namespace PresetGen
