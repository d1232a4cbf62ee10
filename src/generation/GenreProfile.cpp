/*
 * Defines the default genre recipe, member-wise equality and the table of five genre profiles.
 * getGenreProfiles starts from five default-constructed profiles and overwrites fields row by row
 * through GenreTable. Each row names a member pointer and gives five values in genre order. The
 * position of a profile in the returned vector is its genre index, so FactoryPresetList's name
 * rows and its Techno override depend on the column order kept here.
 */
#include "generation/GenreProfile.h"

#include "core/ParamIDs.h"

// Every field is also set by a row of getGenreProfiles. These defaults still supply the asDefault
// cells for chordRoots, chords and fixedEnvAdsr, and they apply to any profile constructed on its
// own.
GenreProfile::GenreProfile()
    : sawChance(0.6f),
      decayRange { 0.2f, 0.4f },
      accentRange { 0.4f, 0.65f },
      bpmRange { 122.0f, 128.0f },
      swingRange { 0.0f, 0.2f },
      slideTimeRange { 40.0f, 90.0f },
      filterACutoffRange { 300.0f, 800.0f },
      filterAResonanceRange { 0.4f, 0.7f },
      filterAEnvModRange { 0.3f, 0.6f },
      filterADecayRange { 0.2f, 0.4f },
      filterBCutoffRange { 300.0f, 900.0f },
      filterBResonanceRange { 0.3f, 0.6f },
      filterBEnvModRange { 0.2f, 0.5f },
      filterBDecayRange { 0.2f, 0.5f },
      driveRange { 0.1f, 0.3f },
      osc1DecayRange { 0.2f, 0.5f },
      osc2DecayRange { 0.2f, 0.5f },
      gateChance(0.65f),
      accentChance(0.25f),
      slideChance(0.15f),
      tieChance(0.08f),
      passingNoteChance(0.0f),
      rhythmCycle(4),
      notePool { 0, 0, 0, 3, 5, 7, 10 },
      octavePool { 0, 0, 0, 1 },
      useChords(false),
      chordRoots { 0, 0, 3, 5, 7, 8, 10 },
      chords { { 0, 3, 7 }, { 0, 4, 7 }, { 0, 3, 7, 10 }, { 0, 4, 7, 11 } },
      hasFixedRoute(false),
      fixedRouteSource(0),
      fixedRouteTarget(ParamIDs::filterACutoff),
      fixedRouteDepth(0.3f),
      fixedLfoWaveform(0),
      fixedLfoSync(true),
      fixedLfoRateHz(0.2f),
      fixedLfoSyncRate(5),
      fixedEnvLoop(true),
      fixedEnvAdsr { { 0.05f, 0.6f, 0.3f, 0.6f } },
      modSourceChance(0.2f),
      subOn(false),
      subLevelRange { 0.5f, 0.85f },
      subDecayRange { 0.2f, 0.5f }
{
}

// Compares every field, with exact float equality for the plain floats and the Range bounds. A
// field added to the struct must also be added here, or two profiles that differ only in that
// field compare equal.
bool GenreProfile::operator==(const GenreProfile& o) const
{
    return name == o.name && sawChance == o.sawChance && decayRange == o.decayRange
           && accentRange == o.accentRange && bpmRange == o.bpmRange && swingRange == o.swingRange
           && slideTimeRange == o.slideTimeRange && filterACutoffRange == o.filterACutoffRange
           && filterAResonanceRange == o.filterAResonanceRange && filterAEnvModRange == o.filterAEnvModRange
           && filterADecayRange == o.filterADecayRange && filterBCutoffRange == o.filterBCutoffRange
           && filterBResonanceRange == o.filterBResonanceRange && filterBEnvModRange == o.filterBEnvModRange
           && filterBDecayRange == o.filterBDecayRange && driveRange == o.driveRange
           && osc1DecayRange == o.osc1DecayRange && osc2DecayRange == o.osc2DecayRange
           && gateChance == o.gateChance && accentChance == o.accentChance && slideChance == o.slideChance
           && tieChance == o.tieChance && passingNoteChance == o.passingNoteChance
           && rhythmCycle == o.rhythmCycle && notePool == o.notePool && octavePool == o.octavePool
           && useChords == o.useChords && chordRoots == o.chordRoots && chords == o.chords
           && hasFixedRoute == o.hasFixedRoute && fixedRouteSource == o.fixedRouteSource
           && fixedRouteTarget == o.fixedRouteTarget && fixedRouteDepth == o.fixedRouteDepth
           && fixedLfoWaveform == o.fixedLfoWaveform && fixedLfoSync == o.fixedLfoSync
           && fixedLfoRateHz == o.fixedLfoRateHz && fixedLfoSyncRate == o.fixedLfoSyncRate
           && fixedEnvLoop == o.fixedEnvLoop && fixedEnvAdsr == o.fixedEnvAdsr
           && modSourceChance == o.modSourceChance && subOn == o.subOn && subLevelRange == o.subLevelRange
           && subDecayRange == o.subDecayRange;
}

namespace
{
// Each row carries this many values, and GenreTable's loop writes all of them.
constexpr std::size_t numGenres = 5;

// A row's values take the type of its field; the braces alone would not say it.
template <typename T>
struct FieldType
{
    using type = T;
};

// The genres as columns: each row sets one field in all five, in genre order, on top of the
// default record.
class GenreTable
{
public:
    // T is deduced from the member pointer alone, because FieldType<T>::type is a non-deduced
    // context. A brace cell such as { 125, 133 } is therefore converted to the field's type
    // instead of blocking deduction.
    template <typename T>
    GenreTable& row(T GenreProfile::*field, const typename FieldType<T>::type (&values)[numGenres])
    {
        // Writes values[g] into genre g. A second row for the same field would overwrite the
        // first.
        for (std::size_t g = 0; g < numGenres; ++g)
            genres[g].*field = values[g];
        return *this;
    }

    // Starts as five default-constructed profiles, so a field with no row keeps the constructor's
    // value in every genre.
    std::vector<GenreProfile> genres = std::vector<GenreProfile>(numGenres);
};
} // namespace

std::vector<GenreProfile> getGenreProfiles()
{
    using P = GenreProfile;
    namespace Id = ParamIDs;
    // Supplies the cells that keep the default in rows that must still list all five values.
    const GenreProfile asDefault;
    GenreTable t;

    // clang-format off
    //    field                     Acid House        Tech House        Afro House        Techno            Deep House
    t.row(&P::name,               { "Acid House",     "Tech House",     "Afro House",     "Techno",         "Deep House" });
    // generateSoundAndRoutes writes waveform 0 when a draw falls below this value, so Acid House
    // gets waveform 0 about 70% of the time.
    t.row(&P::sawChance,          { 0.7f,             0.55f,            0.5f,             0.5f,             0.45f });
    // drawRange returns low + (high - low) * t; for example, Techno with t = 0.5 gives 0.06 + 0.1
    // * 0.5 = 0.11.
    t.row(&P::decayRange,         { { 0.2f, 0.4f },   { 0.15f, 0.3f },  { 0.2f, 0.4f },   { 0.06f, 0.16f }, { 0.2f, 0.4f } });
    t.row(&P::accentRange,        { { 0.5f, 0.75f },  { 0.35f, 0.55f }, { 0.3f, 0.5f },   { 0.4f, 0.65f },  { 0.25f, 0.45f } });
    // Integer cells convert to float bounds; Techno tempo draws fall between 130 and 140.
    t.row(&P::bpmRange,           { { 125, 133 },     { 122, 126 },     { 118, 123 },     { 130, 140 },     { 118, 124 } });
    t.row(&P::swingRange,         { { 0, 0.15f },     { 0.15f, 0.35f }, { 0.3f, 0.5f },   { 0, 0.1f },      { 0.15f, 0.35f } });
    t.row(&P::slideTimeRange,     { { 40, 90 },       { 25, 55 },       { 60, 120 },      { 15, 35 },       { 50, 100 } });
    t.row(&P::filterACutoffRange, { { 150, 500 },     { 400, 900 },     { 600, 1200 },    { 200, 500 },     { 500, 1000 } });
    t.row(&P::filterAResonanceRange,
                                  { { 0.75f, 0.95f }, { 0.35f, 0.6f },  { 0.25f, 0.5f },  { 0.6f, 0.9f },   { 0.2f, 0.4f } });
    t.row(&P::filterAEnvModRange, { { 0.6f, 0.9f },   { 0.25f, 0.5f },  { 0.2f, 0.4f },   { 0.5f, 0.75f },  { 0.15f, 0.35f } });
    t.row(&P::filterADecayRange,  { { 0.1f, 0.3f },   { 0.15f, 0.3f },  { 0.35f, 0.55f }, { 0.06f, 0.16f }, { 0.4f, 0.7f } });
    t.row(&P::filterBCutoffRange, { { 200, 600 },     { 350, 800 },     { 500, 1100 },    { 150, 450 },     { 450, 950 } });
    t.row(&P::filterBResonanceRange,
                                  { { 0.6f, 0.9f },   { 0.3f, 0.55f },  { 0.2f, 0.45f },  { 0.5f, 0.85f },  { 0.15f, 0.35f } });
    t.row(&P::filterBEnvModRange, { { 0.5f, 0.8f },   { 0.25f, 0.5f },  { 0.15f, 0.35f }, { 0.4f, 0.7f },   { 0.1f, 0.3f } });
    t.row(&P::filterBDecayRange,  { { 0.1f, 0.3f },   { 0.12f, 0.28f }, { 0.3f, 0.5f },   { 0.05f, 0.15f }, { 0.35f, 0.65f } });
    // drawFilterSound uses this one range for both filter A's and filter B's drive, with two
    // separate draws.
    t.row(&P::driveRange,         { { 0.25f, 0.6f },  { 0.1f, 0.3f },   { 0, 0.15f },     { 0.4f, 0.8f },   { 0, 0.12f } });
    // The two oscillator decay rows match filterBDecayRange but are drawn separately, so their
    // values differ.
    t.row(&P::osc1DecayRange,     { { 0.1f, 0.3f },   { 0.12f, 0.28f }, { 0.3f, 0.5f },   { 0.05f, 0.15f }, { 0.35f, 0.65f } });
    t.row(&P::osc2DecayRange,     { { 0.1f, 0.3f },   { 0.12f, 0.28f }, { 0.3f, 0.5f },   { 0.05f, 0.15f }, { 0.35f, 0.65f } });
    // In simple patterns a free step plays when this value exceeds a draw, so Deep House plays
    // about 45% of free steps. Chord patterns halve it on odd-parity chunks.
    t.row(&P::gateChance,         { 0.75f,            0.55f,            0.65f,            0.85f,            0.45f });
    t.row(&P::accentChance,       { 0.35f,            0.25f,            0.2f,             0.3f,             0.12f });
    t.row(&P::slideChance,        { 0.3f,             0.1f,             0.2f,             0.08f,            0.12f });
    // Drawn only for resting steps, and for steps past the pattern length in simple patterns.
    t.row(&P::tieChance,          { 0.12f,            0.03f,            0.1f,             0.02f,            0.15f });
    // Zero still costs one draw per played note in chooseMelodyNote.
    t.row(&P::passingNoteChance,  { 0.18f,            0.22f,            0,                0.3f,             0 });
    // In generateSimpleSteps a step whose index is a multiple of the cycle always plays, unless
    // the cycle is 4. Techno's 5 anchors steps 0, 5 and 10; FactoryPresetList replaces it per
    // preset.
    t.row(&P::rhythmCycle,        { 4,                4,                3,                5,                4 });
    // generateSimpleSteps reduces the pool to distinct pitch classes first, so repeated 0s add no
    // weight there; Techno's pool becomes {0, 1, 3, 6}.
    t.row(&P::notePool,           { { 0, 0, 0, 0, 3, 5, 7, 10 },
                                    { 0, 0, 0, 0, 0, 3, 5, 7 },
                                    { 0, 0, 3, 5, 7, 10 },
                                    { 0, 0, 0, 0, 0, 1, 3, 6 },
                                    { 0, 0, 3, 5, 7, 9 } });
    // Octaves are picked uniformly with duplicates counted, so Acid House gets 0 in three of six
    // picks, and -1 and 2 in one each.
    t.row(&P::octavePool,         { { 0, 0, 0, 1, -1, 2 },
                                    { 0, 0, -1, 0 },
                                    { 0, 0, 0, 1 },
                                    { 0, 0, 0, 1 },
                                    { 0, 0, 0, -1 } });
    // True makes generateInto build steps from chord tones in chunks rather than from notePool.
    t.row(&P::useChords,          { false,            false,            true,             false,            true });
    // Each chunk's root is picked uniformly, so a repeated 0 doubles its chance.
    t.row(&P::chordRoots,         { asDefault.chordRoots,
                                    asDefault.chordRoots,
                                    asDefault.chordRoots,
                                    asDefault.chordRoots,
                                    { 0, 0, 5, 7, 8, 10 } });
    // Each offset is added to the root modulo 12; for example, root 10 with {0, 4, 7} gives tones
    // 10, 2 and 5.
    t.row(&P::chords,             { asDefault.chords,
                                    asDefault.chords,
                                    { { 0, 3, 7 }, { 0, 3, 7, 10 }, { 0, 2, 7 }, { 0, 4, 7 } },
                                    asDefault.chords,
                                    { { 0, 3, 7, 10 }, { 0, 4, 7, 11 }, { 0, 5, 7 }, { 0, 2, 7 } } });
    // When set, source fixedRouteSource skips the modSourceChance draw and takes the fixed
    // settings, target and depth.
    t.row(&P::hasFixedRoute,      { false,            false,            true,             true,             true });
    // Techno's 2 is handled in generateModSource as envelope 0 (source minus 2); the other genres
    // use LFO 0.
    t.row(&P::fixedRouteSource,   { 0,                0,                0,                2,                0 });
    // generateModSource turns the ID into a route index through modRouteTargetIndex.
    t.row(&P::fixedRouteTarget,   { Id::filterACutoff, Id::filterACutoff, Id::osc2Pan,    Id::filterACutoff, Id::filterACutoff });
    t.row(&P::fixedRouteDepth,    { 0.3f,             0.3f,             0.35f,            0.4f,             0.25f });
    t.row(&P::fixedLfoWaveform,   { 0,                0,                1,                0,                0 });
    t.row(&P::fixedLfoSync,       { true,             true,             false,            true,             false });
    t.row(&P::fixedLfoRateHz,     { 0.2f,             0.2f,             0.12f,            0.2f,             0.08f });
    t.row(&P::fixedLfoSyncRate,   { 5,                5,                5,                5,                5 });
    t.row(&P::fixedEnvLoop,       { true,             true,             true,             true,             true });
    // Techno's own envelope values apply because its fixed source is an envelope; the genres with
    // LFO sources take the LFO settings instead.
    t.row(&P::fixedEnvAdsr,       { asDefault.fixedEnvAdsr,
                                    asDefault.fixedEnvAdsr,
                                    asDefault.fixedEnvAdsr,
                                    { 0.01f, 0.15f, 0, 0.05f },
                                    asDefault.fixedEnvAdsr });
    // Each of the four sources that is not forced plays against this chance, so Techno activates
    // each one about half the time.
    t.row(&P::modSourceChance,    { 0.4f,             0.3f,             0.25f,            0.5f,             0.15f });
    // With subOn true for all five genres, every preset draws a sub level and a sub decay.
    t.row(&P::subOn,              { true,             true,             true,             true,             true });
    t.row(&P::subLevelRange,      { { 0.6f, 0.9f },   { 0.5f, 0.8f },   { 0.5f, 0.8f },   { 0.6f, 0.9f },   { 0.4f, 0.7f } });
    t.row(&P::subDecayRange,      { { 0.15f, 0.35f }, { 0.15f, 0.3f },  { 0.3f, 0.5f },   { 0.08f, 0.2f },  { 0.35f, 0.6f } });
    // clang-format on

    return t.genres;
}
