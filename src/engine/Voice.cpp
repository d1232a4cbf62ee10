#include "engine/Voice.h"

#include <algorithm>

void Voice::prepare(double newSampleRate)
{
    rate = newSampleRate;
    for (Oscillator* osc : { &osc1, &osc2, &sub })
        osc->prepare(newSampleRate);
    for (DiodeLadderFilter* f : { &filterALeft, &filterARight, &filterBLeft, &filterBRight })
        f->prepare(newSampleRate);
    for (DecayEnvelope* e : { &osc1Env, &osc2Env, &subEnv, &filterAEnv, &filterBEnv, &ampEnv })
        e->prepare(newSampleRate);
    setGlideLength(static_cast<float>(0.06 * newSampleRate));
    osc1Delay.prepare(newSampleRate);
    osc2Delay.prepare(newSampleRate);
    // The lines start empty: writes put off before belong to the old buffers.
    osc1Deferred.clear();
    osc2Deferred.clear();
}

void Voice::startFresh(float frequency)
{
    currentFreq = frequency;
    glideSamplesLeft = 0.0f;

    osc1.phase = static_cast<double>(osc1.phaseOffset);
    osc2.phase = static_cast<double>(osc2.phaseOffset);
    sub.phase = static_cast<double>(sub.phaseOffset);

    // Attack from the present level: a restart during a release does not click.
    osc1Env.enterAttack();
    osc2Env.enterAttack();
    subEnv.enterAttack();
    filterAEnv.enterAttack();
    filterBEnv.enterAttack();
    ampEnv.enterAttack();
}

void Voice::restartDrift() noexcept
{
    for (DiodeLadderFilter* f : { &filterALeft, &filterARight, &filterBLeft, &filterBRight })
        f->restartDrift();
}

void Voice::glideTo(float frequency)
{
    targetFreq = frequency;
    glideSamplesLeft = glideSamplesTotal;
}

void Voice::release()
{
    // The filter envelopes run their attack and decay to the end.
    osc1Env.enterRelease();
    osc2Env.enterRelease();
    subEnv.enterRelease();
    ampEnv.enterRelease();
}

void Voice::startAfresh() noexcept
{
    for (Oscillator* osc : { &osc1, &osc2, &sub })
    {
        *osc = Oscillator {};
        osc->prepare(rate);
    }
    for (DiodeLadderFilter* f : { &filterALeft, &filterARight, &filterBLeft, &filterBRight })
        f->startAfresh();
    for (DecayEnvelope* e : { &osc1Env, &osc2Env, &subEnv, &filterAEnv, &filterBEnv, &ampEnv })
    {
        *e = DecayEnvelope {};
        e->prepare(rate);
    }
    osc1Delay.clear();
    osc2Delay.clear();
    osc1Deferred.clear();
    osc2Deferred.clear();

    currentFreq = targetFreq = 0.0f;
    glideSamplesLeft = 0.0f;
    glideSamplesTotal = static_cast<float>(0.06 * rate);
    accent = false;
    lastOsc1Sample = lastOsc2Sample = lastSubSample = 0.0f;
    chainMemo = {};
    gridRamps.settleAll({});
}

void Voice::setGlideLength(float samples)
{
    glideSamplesTotal = samples;
    glideSamplesLeft = std::min(glideSamplesLeft, samples);
}
