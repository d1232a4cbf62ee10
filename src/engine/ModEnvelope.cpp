#include "engine/ModEnvelope.h"

#include <algorithm>
#include <cmath>

namespace
{
// One-pole step size for a segment time; recomputed each step so that
// parameter changes act at once.
float segmentCoefficient(double sampleRate, float seconds) noexcept
{
    const float s = static_cast<float>(sampleRate);
    return 1.0f - std::exp(-1.0f / (s * std::max(0.001f, seconds)));
}
} // namespace

void ModEnvelope::stepOnce() noexcept
{
    switch (stage)
    {
        case idle:
            // A looping envelope starts by itself; the level moves from the next step.
            if (loop)
                stage = attackStage;
            break;

        case attackStage:
            value = (1.0f - value) * segmentCoefficient(sampleRate, attack) + value;
            if (value > 0.999f)
            {
                value = 1.0f;
                stage = decayStage;
            }
            break;

        case decayStage:
            value = (sustain - value) * segmentCoefficient(sampleRate, decay) + value;
            if (std::abs(value - sustain) < 0.001f)
            {
                value = sustain;
                // Looping, the sustain level is only the turning point.
                stage = loop ? releaseStage : sustainStage;
            }
            break;

        case releaseStage:
            value = (0.0f - value) * segmentCoefficient(sampleRate, release) + value;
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
