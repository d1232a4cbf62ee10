#pragma once

#include "engine/Lfo.h"
#include "engine/ModEnvelope.h"

#include <array>
#include <optional>

// The four modulation sources run on over one interval of the modulation grid
// (engine/ModulationGrid.h): LFO 1, then LFO 2, advances once over it, then each envelope is
// stepped once per sample of it. The sources' values for the interval are the LFOs' values as
// their advance returns them and each envelope's 2 x level - 1, in source order (LFO 1, LFO 2,
// envelope 1, envelope 2): all of them the values at the interval's end. hostPpq is the host's
// position there, when the block follows the host and it reported one. Audio thread only.
inline void advanceModulationSources(std::array<Lfo, 2>& lfos, std::array<ModEnvelope, 2>& envelopes,
                                     bool blockFollowsHost, std::optional<double> hostPpq, int samples,
                                     std::array<float, 4>& values) noexcept
{
    values[0] = advanceLfo(lfos[0], blockFollowsHost, hostPpq, samples);
    values[1] = advanceLfo(lfos[1], blockFollowsHost, hostPpq, samples);
    stepModEnvelopes(envelopes, samples);
    values[2] = 2.0f * envelopes[0].value - 1.0f;
    values[3] = 2.0f * envelopes[1].value - 1.0f;
}
