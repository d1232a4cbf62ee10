/*
 * Derives the one-pole coefficients of the attack, decay and release segments, and makes the stage
 * changes for note start and note end.
 */
#include "engine/ModEnvelope.h"

#include <algorithm>
#include <cmath>

namespace
{
// One-pole step size for a segment time.
float segmentCoefficient(double sampleRate, float seconds) noexcept
{
    const float s = static_cast<float>(sampleRate);
    // Times under 1 ms count as 1 ms. At 44100 Hz and 0.01 s, 1/441 ≈ 0.002268 gives a coefficient
    // of about 0.002265 per sample.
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
            // Idle with loop on is not at rest, because the next step starts the attack by itself.
            return !loop;
        case attackStage:
        case decayStage:
        case releaseStage:
            return false;
        default:
            return true;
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
