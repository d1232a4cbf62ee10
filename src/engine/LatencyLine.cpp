/*
 * Sizes and zeroes the delay buffer for a sample rate, restarting writes at index zero.
 */
#include "engine/LatencyLine.h"

#include <algorithm>
#include <cmath>

void LatencyLine::prepare(double newSampleRate)
{
    rate = newSampleRate;
    // Half a second plus four spare samples, so 48 kHz gives 24004; negative rates give just four.
    const double length = std::max(0.0, std::ceil(0.5 * newSampleRate)) + 4.0;
    buffer.assign(static_cast<size_t>(length), 0.0f);
    writeIndex = 0;
}
