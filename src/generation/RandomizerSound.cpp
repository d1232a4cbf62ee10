/*
 * Rewrites the patch's master, filter, oscillator, sub, limiter, swing and modulation settings,
 * each method drawing from the shared generator and writing plain values through write and
 * writeSwitch. settleOscillatorSwitches and rewriteSub set osc1On, osc2On and subOn, which
 * modulationTargets reads, so both must run before rewriteModulation. rewriteOscillator
 * dereferences keyIntervals, so a key must be chosen before it. Each spareDraw holds a fixed place
 * in the draw sequence, so that the values drawn after it keep their places.
 */
#include "generation/Randomizer.h"

#include "core/ModRouteTargets.h"
#include "core/ParamIDs.h"
#include "generation/PresetGen.h"

#include <algorithm>
#include <array>

namespace
{
namespace P = ParamIDs;

// The parameters the randomizer rewrites on one oscillator's panel.
struct OscillatorIds
{
    const juce::String& decay;
    const juce::String& level;
    const juce::String& detune;
    const juce::String& pan;
};

// Any number other than 1 selects the second oscillator's ids.
OscillatorIds oscillatorIds(int oscillator)
{
    if (oscillator == 1)
        return { P::osc1Decay, P::osc1Level, P::osc1Detune, P::osc1Pan };
    return { P::osc2Decay, P::osc2Level, P::osc2Detune, P::osc2Pan };
}

// Chance that a modulation source without a fixed route is used, by genre index.
float modDensityFor(int genreIndex)
{
    // Example: genre 3 gives density 0.55, so a source without a fixed route is used when its draw
    // is below 0.55.
    static constexpr std::array<float, 5> genreModDensity { 0.35f, 0.3f, 0.45f, 0.55f, 0.4f };
    if (genreIndex < 0 || genreIndex >= static_cast<int>(genreModDensity.size()))
        genreIndex = 0;
    return genreModDensity[static_cast<size_t>(genreIndex)];
}
} // namespace

void Randomizer::rewriteMaster()
{
    write(P::decay, drawRange(profile->decayRange));
    write(P::accent, drawRange(profile->accentRange));
    write(P::slideTime, drawRange(profile->slideTimeRange));
    spareDraw();
    write(P::waveform, random.nextFloat() < profile->sawChance ? 0.0f : 1.0f);
}

void Randomizer::rewriteFilter()
{
    PresetGen::drawFilterSound(*profile, random,
                               [this](const juce::String& id, float value) { write(id, value); });

    // Each route gets 1 when t is below 0.46, 2 when it is from 0.46 to below 0.92, else 0: about
    // 46%, 46% and 8%.
    for (const auto* route : { &P::osc1Route, &P::osc2Route, &P::subRoute })
    {
        spareDraw();
        const float t = random.nextFloat();
        write(*route, t < 0.46f ? 1.0f : (t < 0.92f ? 2.0f : 0.0f));
    }
}

// A locked oscillator keeps its switch but still counts for the modulation target list.
void Randomizer::settleOscillatorSwitches()
{
    const bool osc1Locked = isOn(P::osc1Locked);
    const bool osc2Locked = isOn(P::osc2Locked);

    // A locked switch is read, not drawn, so a locked oscillator takes no draws here.
    if (osc1Locked)
        osc1On = isOn(P::osc1Enabled);
    else
    {
        spareDraw();
        osc1On = random.nextFloat() < 0.85f;
    }

    if (osc2Locked)
        osc2On = isOn(P::osc2Enabled);
    else
    {
        spareDraw();
        osc2On = random.nextFloat() < 0.5f;
    }

    // Never leave the voice silent: prefer switching on an oscillator the user did not lock.
    if (!osc1On && !osc2On)
    {
        // When both come out off, the first is switched on unless locked; otherwise the second is
        // forced on.
        if (!osc1Locked)
            osc1On = true;
        else
            osc2On = true;
    }

    if (!osc1Locked)
        writeSwitch(P::osc1Enabled, osc1On);
    if (!osc2Locked)
        writeSwitch(P::osc2Enabled, osc2On);
}

void Randomizer::rewriteOscillator(int oscillator)
{
    const bool first = oscillator == 1;
    const auto ids = oscillatorIds(oscillator);

    write(ids.decay, drawRange(first ? profile->osc1DecayRange : profile->osc2DecayRange));
    // The first oscillator is drawn louder (0.6 to 1.0) than the second (0.3 to 0.7).
    write(ids.level, first ? drawRange(0.6f, 1.0f) : drawRange(0.3f, 0.7f));
    spareDraw();

    // Octaves always fit; a fifth only when the key's scale has one.
    std::vector<float> detunes { 0.0f, -12.0f, 12.0f };
    // Example: a minor pentatonic key (0, 3, 5, 7, 10) offers five detunes; a key without 7, such
    // as Locrian, offers three.
    if (std::find(keyIntervals->begin(), keyIntervals->end(), 7) != keyIntervals->end())
    {
        detunes.push_back(7.0f);
        detunes.push_back(-7.0f);
    }
    write(ids.detune, detunes[static_cast<size_t>(random.nextInt(static_cast<int>(detunes.size())))]);

    write(ids.pan, drawRange(-0.3f, 0.3f));
}

void Randomizer::rewriteSub()
{
    // subOn is read before the lock test, so a locked sub still counts for the modulation targets
    // while taking no draws.
    subOn = isOn(P::subEnabled);
    if (isOn(P::subLocked))
        return;

    spareDraw();
    subOn = random.nextFloat() < 0.3f;
    writeSwitch(P::subEnabled, subOn);

    write(P::subLevel, drawRange(0.5f, 0.9f));
    write(P::subDecay, drawRange(0.2f, 0.6f));

    spareDraw();
    write(P::subOctave, random.nextBool() ? 0.0f : 1.0f);
}

void Randomizer::rewriteLimiter()
{
    write(P::limiterThreshold, drawRange(-8.0f, -1.0f));
}

void Randomizer::rewriteSwing()
{
    write(P::swing, drawRange(profile->swingRange));
}

// Targets a source may be sent to: the filters and accent always, a source's pan or level
// only while that source sounds.
std::vector<juce::String> Randomizer::modulationTargets() const
{
    std::vector<juce::String> targets { P::filterACutoff, P::filterAResonance, P::filterAEnvMod,
                                        P::filterBCutoff, P::filterBResonance, P::filterBEnvMod,
                                        P::filterADrive,  P::filterBDrive,     P::accent };
    if (osc1On)
        targets.push_back(P::osc1Pan);
    if (osc2On)
        targets.push_back(P::osc2Pan);
    if (subOn)
        targets.push_back(P::subLevel);
    return targets;
}

void Randomizer::rewriteModulation(int genreIndex)
{
    const float density = modDensityFor(genreIndex);
    // A fixed-route source is used at least 70% of the time, more when the genre's density is
    // higher.
    const float forcedChance = std::max(0.7f, density);
    const auto targets = modulationTargets();

    for (int source = 0; source < 4; ++source)
    {
        spareDraw();
        // This draw is taken even for a fixed-route source, which then takes a second draw, so
        // each source's first draw keeps its place.
        const float a = random.nextFloat();
        const bool fixedRoute = profile->hasFixedRoute && profile->fixedRouteSource == source;
        const bool used = fixedRoute ? random.nextFloat() < forcedChance : a < density;

        const auto targetParam = ParamIdBuilder::modRouteTarget(source);
        // An unused source gets target 0, and takes no further draws.
        if (!used)
        {
            write(targetParam, 0.0f);
            continue;
        }

        // A fixed target whose source is switched off is not offered; the source then draws.
        juce::String target;
        // The fixed target is used only when it is in the offered list; otherwise it falls back to
        // a random pick.
        if (fixedRoute
            && std::find(targets.begin(), targets.end(), profile->fixedRouteTarget) != targets.end())
            target = profile->fixedRouteTarget;
        else
            target = targets[static_cast<size_t>(random.nextInt(static_cast<int>(targets.size())))];

        write(targetParam, static_cast<float>(modRouteTargetIndex(target)));
        write(ParamIdBuilder::modRouteDepth(source), drawRange(0.2f, 0.5f));

        // Sources 0 and 1 are LFOs; sources 2 and 3 are envelopes 0 and 1.
        if (source < 2)
        {
            const auto lfo = [source](const char* suffix) { return ParamIdBuilder::lfo(source, suffix); };
            // The waveform is an index 0 to 7; a synced rate is an index 5 to 10.
            write(lfo(LfoField::waveform), static_cast<float>(random.nextInt(8)));
            const bool sync = random.nextBool();
            writeSwitch(lfo(LfoField::sync), sync);
            if (sync)
                write(lfo(LfoField::syncRate), static_cast<float>(random.nextInt(6) + 5));
            else
                write(lfo(LfoField::rateHz), drawRange(0.05f, 3.0f));
        }
        else
        {
            const int n = source - 2;
            const auto env = [n](const char* suffix) { return ParamIdBuilder::env(n, suffix); };
            writeSwitch(env(EnvField::loop), random.nextBool());
            write(env(EnvField::attack), drawRange(0.005f, 0.3f));
            write(env(EnvField::decay), drawRange(0.1f, 1.0f));
            write(env(EnvField::release), drawRange(0.1f, 1.0f));
        }
    }

    // Called once, after all four sources have their targets and depths written.
    patch.rebuildModRoutings();
}
