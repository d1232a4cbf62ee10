/*
 * Times two modulation sources one block at a time with no host around them. One is an LFO, run
 * with waveform 0, 5 and 7, that is rebuilt from sixteen custom points and then advanced by 512
 * samples. The other is a looping envelope stepped through 512 samples. Both keep their state from
 * one iteration to the next.
 */
#include "engine/Lfo.h"
#include "engine/ModEnvelope.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
std::array<Lfo::CustomPoint, 16> sixteenPoints()
{
    std::array<Lfo::CustomPoint, 16> slots {};
    for (std::size_t k = 0; k < slots.size(); ++k)
    {
        // Since 7 and 16 share no factor, k from 0 to 15 gives each sixteenth exactly once, out of
        // order: k = 1 gives 7/16, k = 2 gives 14/16 and k = 3 gives 5/16.
        const float x = static_cast<float>((k * 7) % 16) / 16.0f;
        slots[k] = { x, std::sin(x * 6.2831855f), 0.3f, true };
    }
    return slots;
}

// What one block costs an LFO: the breakpoint rebuild and one advance.
void lfoBlock(benchmark::State& state)
{
    Lfo lfo;
    lfo.waveform = static_cast<int>(state.range(0));
    lfo.sync = false;
    lfo.rateHz = 7.3f;
    const auto slots = sixteenPoints();
    for (auto _ : state)
    {
        lfo.setCustomPoints(slots);
        benchmark::DoNotOptimize(advanceLfo(lfo, false, std::nullopt, 512));
    }
}

// One envelope stepped through a 512-sample block while it loops.
void modEnvelopeBlock(benchmark::State& state)
{
    std::array<ModEnvelope, 1> envs;
    auto& env = envs[0];
    env.sampleRate = 48000.0;
    env.loop = true;
    env.attack = 0.005f;
    env.decay = 0.05f;
    env.release = 0.05f;
    for (auto _ : state)
    {
        stepModEnvelopes(envs, 512);
        benchmark::DoNotOptimize(env.value);
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
} // namespace

BENCHMARK(lfoBlock)->Arg(0)->Arg(5)->Arg(7);
BENCHMARK(modEnvelopeBlock);
