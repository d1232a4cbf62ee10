#include "engine/ModEnvelope.h"

#include <algorithm>
#include <cmath>

namespace
{
// One-pole step size for a segment time.
float segmentCoefficient(double sampleRate, float seconds) noexcept
{
    const float s = static_cast<float>(sampleRate);
    return 1.0f - std::exp(-1.0f / (s * std::max(0.001f, seconds)));
}
} // namespace

ModEnvelope::Rates ModEnvelope::rates() const noexcept
{
    return { segmentCoefficient(sampleRate, attack), segmentCoefficient(sampleRate, decay),
             segmentCoefficient(sampleRate, release) };
}

bool ModEnvelope::atRest() const noexcept
{
    switch (stage)
    {
        case idle:
            return !loop;
        case attackStage:
        case decayStage:
        case releaseStage:
            return false;
        default:
            return true;
    }
}

void ModEnvelope::stepOnce(const Rates& coefficients) noexcept
{
    switch (stage)
    {
        case idle:
            // A looping envelope starts by itself; the level moves from the next step.
            if (loop)
                stage = attackStage;
            break;

        case attackStage:
            value = (1.0f - value) * coefficients.attack + value;
            if (value > 0.999f)
            {
                value = 1.0f;
                stage = decayStage;
            }
            break;

        case decayStage:
            value = (sustain - value) * coefficients.decay + value;
            if (std::abs(value - sustain) < 0.001f)
            {
                value = sustain;
                // Looping, the sustain level is only the turning point.
                stage = loop ? releaseStage : sustainStage;
            }
            break;

        case releaseStage:
            value = (0.0f - value) * coefficients.release + value;
            if (value < 0.001f)
            {
                value = 0.0f;
                stage = loop ? attackStage : idle;
            }
            break;

        default:
            break;
    }
}

void ModEnvelope::noteStart() noexcept
{
    stage = attackStage;
}

void ModEnvelope::noteEnd() noexcept
{
    if (!loop)
        stage = releaseStage;
}
