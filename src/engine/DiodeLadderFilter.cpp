#include "engine/DiodeLadderFilter.h"

#include <algorithm>
#include <cmath>

void DiodeLadderFilter::prepare(double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    const auto sr = static_cast<float>(newSampleRate);
    cutoffCoef = 1.0f - std::exp(-1.0f / (0.004f * sr));
    const auto period = static_cast<int32_t>(0.035 * newSampleRate);
    driftPeriod = period < 2 ? 1 : period;
    driftCoef = 1.0f - std::exp(-1.0f / (0.05f * sr));
    for (auto& s : stage)
        s = 0.0f;
    cutoff = targetCutoff;
    drift = 0.0f;
    driftCounter = 0;
}

float DiodeLadderFilter::maxCutoffFor(double rate) noexcept
{
    return std::min(18000.0f, 0.45f * static_cast<float>(rate));
}

float DiodeLadderFilter::processSample(float x) noexcept
{
    cutoff += (targetCutoff - cutoff) * cutoffCoef;

    if (driftCounter-- < 2)
    {
        driftCounter = driftPeriod;
        rngState = rngState * 1664525u + 1013904223u;
        driftTarget = 2.0f * (static_cast<float>(rngState >> 8) * (1.0f / 16777216.0f) - 0.5f);
    }
    drift += (driftTarget - drift) * driftCoef;

    float fc = cutoff * (1.0f + 0.03f * drift);
    fc = fc < 20.0f ? 20.0f : std::min(fc, maxCutoffFor(sampleRate));

    const float pi = 3.14159265358979323846f;
    const float g = std::tan(2.0f * pi * fc / (2.0f * static_cast<float>(sampleRate)));
    stageGain = g / (1.0f + g);

    const float t = std::clamp((fc - 100.0f) / 3900.0f, 0.0f, 1.0f);
    const float comp = 1.18f - 0.3f * t;
    const float r = resonance;
    feedback = 4.2f * r * comp;
    inputGain = 1.0f + 1.8f * r;

    const float sb = 0.16f * r * 0.5f;
    const float tsb = std::tanh(sb);
    const float fb = 0.22f * r;
    const float ob = 0.13f * r;

    const float f = std::tanh(feedback * stage[3] + fb) - std::tanh(fb);
    float v = (x - f) * inputGain;
    for (auto& s : stage)
    {
        s = s + (std::tanh(v + sb) - tsb - s) * stageGain;
        v = s;
    }

    const float og = 1.0f + 1.6f * r;
    const float y = std::tanh(stage[3] * og + ob) - std::tanh(ob);
    return y * (0.45f / og + 0.55f);
}
