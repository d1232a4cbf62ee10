#include "generation/GenreProfile.h"

#include "core/ParamIDs.h"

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
GenreProfile makeAcidHouse()
{
    GenreProfile p;
    p.name = "Acid House";
    p.sawChance = 0.7f;
    p.decayRange = { 0.2f, 0.4f };
    p.accentRange = { 0.5f, 0.75f };
    p.bpmRange = { 125.0f, 133.0f };
    p.swingRange = { 0.0f, 0.15f };
    p.slideTimeRange = { 40.0f, 90.0f };
    p.filterACutoffRange = { 150.0f, 500.0f };
    p.filterAResonanceRange = { 0.75f, 0.95f };
    p.filterAEnvModRange = { 0.6f, 0.9f };
    p.filterADecayRange = { 0.1f, 0.3f };
    p.filterBCutoffRange = { 200.0f, 600.0f };
    p.filterBResonanceRange = { 0.6f, 0.9f };
    p.filterBEnvModRange = { 0.5f, 0.8f };
    p.filterBDecayRange = { 0.1f, 0.3f };
    p.driveRange = { 0.25f, 0.6f };
    p.osc1DecayRange = { 0.1f, 0.3f };
    p.osc2DecayRange = { 0.1f, 0.3f };
    p.gateChance = 0.75f;
    p.accentChance = 0.35f;
    p.slideChance = 0.3f;
    p.tieChance = 0.12f;
    p.passingNoteChance = 0.18f;
    p.rhythmCycle = 4;
    p.notePool = { 0, 0, 0, 0, 3, 5, 7, 10 };
    p.octavePool = { 0, 0, 0, 1, -1, 2 };
    p.modSourceChance = 0.4f;
    p.subOn = true;
    p.subLevelRange = { 0.6f, 0.9f };
    p.subDecayRange = { 0.15f, 0.35f };
    return p;
}

GenreProfile makeTechHouse()
{
    GenreProfile p;
    p.name = "Tech House";
    p.sawChance = 0.55f;
    p.decayRange = { 0.15f, 0.3f };
    p.accentRange = { 0.35f, 0.55f };
    p.bpmRange = { 122.0f, 126.0f };
    p.swingRange = { 0.15f, 0.35f };
    p.slideTimeRange = { 25.0f, 55.0f };
    p.filterACutoffRange = { 400.0f, 900.0f };
    p.filterAResonanceRange = { 0.35f, 0.6f };
    p.filterAEnvModRange = { 0.25f, 0.5f };
    p.filterADecayRange = { 0.15f, 0.3f };
    p.filterBCutoffRange = { 350.0f, 800.0f };
    p.filterBResonanceRange = { 0.3f, 0.55f };
    p.filterBEnvModRange = { 0.25f, 0.5f };
    p.filterBDecayRange = { 0.12f, 0.28f };
    p.driveRange = { 0.1f, 0.3f };
    p.osc1DecayRange = { 0.12f, 0.28f };
    p.osc2DecayRange = { 0.12f, 0.28f };
    p.gateChance = 0.55f;
    p.accentChance = 0.25f;
    p.slideChance = 0.1f;
    p.tieChance = 0.03f;
    p.passingNoteChance = 0.22f;
    p.rhythmCycle = 4;
    p.notePool = { 0, 0, 0, 0, 0, 3, 5, 7 };
    p.octavePool = { 0, 0, -1, 0 };
    p.modSourceChance = 0.3f;
    p.subOn = true;
    p.subLevelRange = { 0.5f, 0.8f };
    p.subDecayRange = { 0.15f, 0.3f };
    return p;
}

GenreProfile makeAfroHouse()
{
    GenreProfile p;
    p.name = "Afro House";
    p.sawChance = 0.5f;
    p.decayRange = { 0.2f, 0.4f };
    p.accentRange = { 0.3f, 0.5f };
    p.bpmRange = { 118.0f, 123.0f };
    p.swingRange = { 0.3f, 0.5f };
    p.slideTimeRange = { 60.0f, 120.0f };
    p.filterACutoffRange = { 600.0f, 1200.0f };
    p.filterAResonanceRange = { 0.25f, 0.5f };
    p.filterAEnvModRange = { 0.2f, 0.4f };
    p.filterADecayRange = { 0.35f, 0.55f };
    p.filterBCutoffRange = { 500.0f, 1100.0f };
    p.filterBResonanceRange = { 0.2f, 0.45f };
    p.filterBEnvModRange = { 0.15f, 0.35f };
    p.filterBDecayRange = { 0.3f, 0.5f };
    p.driveRange = { 0.0f, 0.15f };
    p.osc1DecayRange = { 0.3f, 0.5f };
    p.osc2DecayRange = { 0.3f, 0.5f };
    p.gateChance = 0.65f;
    p.accentChance = 0.2f;
    p.slideChance = 0.2f;
    p.tieChance = 0.1f;
    p.passingNoteChance = 0.0f;
    p.rhythmCycle = 3;
    p.notePool = { 0, 0, 3, 5, 7, 10 };
    p.octavePool = { 0, 0, 0, 1 };
    p.useChords = true;
    p.chords = { { 0, 3, 7 }, { 0, 3, 7, 10 }, { 0, 2, 7 }, { 0, 4, 7 } };
    p.hasFixedRoute = true;
    p.fixedRouteSource = 0;
    p.fixedRouteTarget = ParamIDs::osc2Pan;
    p.fixedRouteDepth = 0.35f;
    p.fixedLfoWaveform = 1;
    p.fixedLfoSync = false;
    p.fixedLfoRateHz = 0.12f;
    p.fixedLfoSyncRate = 5;
    p.modSourceChance = 0.25f;
    p.subOn = true;
    p.subLevelRange = { 0.5f, 0.8f };
    p.subDecayRange = { 0.3f, 0.5f };
    return p;
}

GenreProfile makeTechno()
{
    GenreProfile p;
    p.name = "Techno";
    p.sawChance = 0.5f;
    p.decayRange = { 0.06f, 0.16f };
    p.accentRange = { 0.4f, 0.65f };
    p.bpmRange = { 130.0f, 140.0f };
    p.swingRange = { 0.0f, 0.1f };
    p.slideTimeRange = { 15.0f, 35.0f };
    p.filterACutoffRange = { 200.0f, 500.0f };
    p.filterAResonanceRange = { 0.6f, 0.9f };
    p.filterAEnvModRange = { 0.5f, 0.75f };
    p.filterADecayRange = { 0.06f, 0.16f };
    p.filterBCutoffRange = { 150.0f, 450.0f };
    p.filterBResonanceRange = { 0.5f, 0.85f };
    p.filterBEnvModRange = { 0.4f, 0.7f };
    p.filterBDecayRange = { 0.05f, 0.15f };
    p.driveRange = { 0.4f, 0.8f };
    p.osc1DecayRange = { 0.05f, 0.15f };
    p.osc2DecayRange = { 0.05f, 0.15f };
    p.gateChance = 0.85f;
    p.accentChance = 0.3f;
    p.slideChance = 0.08f;
    p.tieChance = 0.02f;
    p.passingNoteChance = 0.3f;
    p.rhythmCycle = 5;
    p.notePool = { 0, 0, 0, 0, 0, 1, 3, 6 };
    p.octavePool = { 0, 0, 0, 1 };
    p.hasFixedRoute = true;
    p.fixedRouteSource = 2;
    p.fixedRouteTarget = ParamIDs::filterACutoff;
    p.fixedRouteDepth = 0.4f;
    p.fixedEnvLoop = true;
    p.fixedEnvAdsr = { { 0.01f, 0.15f, 0.0f, 0.05f } };
    p.modSourceChance = 0.5f;
    p.subOn = true;
    p.subLevelRange = { 0.6f, 0.9f };
    p.subDecayRange = { 0.08f, 0.2f };
    return p;
}

GenreProfile makeDeepHouse()
{
    GenreProfile p;
    p.name = "Deep House";
    p.sawChance = 0.45f;
    p.decayRange = { 0.2f, 0.4f };
    p.accentRange = { 0.25f, 0.45f };
    p.bpmRange = { 118.0f, 124.0f };
    p.swingRange = { 0.15f, 0.35f };
    p.slideTimeRange = { 50.0f, 100.0f };
    p.filterACutoffRange = { 500.0f, 1000.0f };
    p.filterAResonanceRange = { 0.2f, 0.4f };
    p.filterAEnvModRange = { 0.15f, 0.35f };
    p.filterADecayRange = { 0.4f, 0.7f };
    p.filterBCutoffRange = { 450.0f, 950.0f };
    p.filterBResonanceRange = { 0.15f, 0.35f };
    p.filterBEnvModRange = { 0.1f, 0.3f };
    p.filterBDecayRange = { 0.35f, 0.65f };
    p.driveRange = { 0.0f, 0.12f };
    p.osc1DecayRange = { 0.35f, 0.65f };
    p.osc2DecayRange = { 0.35f, 0.65f };
    p.gateChance = 0.45f;
    p.accentChance = 0.12f;
    p.slideChance = 0.12f;
    p.tieChance = 0.15f;
    p.passingNoteChance = 0.0f;
    p.rhythmCycle = 4;
    p.notePool = { 0, 0, 3, 5, 7, 9 };
    p.octavePool = { 0, 0, 0, -1 };
    p.useChords = true;
    p.chordRoots = { 0, 0, 5, 7, 8, 10 };
    p.chords = { { 0, 3, 7, 10 }, { 0, 4, 7, 11 }, { 0, 5, 7 }, { 0, 2, 7 } };
    p.hasFixedRoute = true;
    p.fixedRouteSource = 0;
    p.fixedRouteTarget = ParamIDs::filterACutoff;
    p.fixedRouteDepth = 0.25f;
    p.fixedLfoWaveform = 0;
    p.fixedLfoSync = false;
    p.fixedLfoRateHz = 0.08f;
    p.fixedLfoSyncRate = 5;
    p.modSourceChance = 0.15f;
    p.subOn = true;
    p.subLevelRange = { 0.4f, 0.7f };
    p.subDecayRange = { 0.35f, 0.6f };
    return p;
}
} // namespace

std::vector<GenreProfile> getGenreProfiles()
{
    std::vector<GenreProfile> profiles;
    profiles.push_back(makeAcidHouse());
    profiles.push_back(makeTechHouse());
    profiles.push_back(makeAfroHouse());
    profiles.push_back(makeTechno());
    profiles.push_back(makeDeepHouse());
    return profiles;
}
