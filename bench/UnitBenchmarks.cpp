// Per-sample cost of the voice's sound units. Each iteration renders one block; the
// "ns_per_sample" counter is the time per sample: of one unit, or of all four filters for the
// bank and for JUCE's ladder filter on the same four channels.

#include "engine/DecayEnvelope.h"
#include "engine/DiodeLadderFilter.h"
#include "engine/DiodeLadderFilterBank.h"
#include "engine/LatencyLine.h"
#include "engine/Oscillator.h"
#include "engine/SimpleLimiter.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstring>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr double rate = 48000.0;

void setPerSampleCounter(benchmark::State& state)
{
    // A rate counter counts items per second, and kInvert turns that into seconds per item. Each
    // iteration counts as blockSize samples, so in the four-filter benchmarks the figure covers
    // all four channels of one sample frame.
    state.counters["ns_per_sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * blockSize,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Four slightly detuned saws, like two stereo buses fed by two oscillators.
std::array<std::vector<float>, 4> makeInputs()
{
    std::array<std::vector<float>, 4> inputs;
    for (size_t ch = 0; ch < inputs.size(); ++ch)
    {
        Oscillator osc;
        osc.prepare(rate);
        // Gives 55, 55.165, 55.33 and 55.495 Hz, 0.3 % apart, and start phases of 0, 0.1, 0.2 and
        // 0.3, so the four channels never carry the same samples.
        osc.frequency = 55.0f * (1.0f + 0.003f * static_cast<float>(ch));
        osc.phase = 0.1 * static_cast<double>(ch);
        // Only one block is rendered, so every iteration feeds the same 512 samples.
        inputs[ch].resize(blockSize);
        for (auto& x : inputs[ch])
            x = 0.8f * osc.renderNextSample();
    }
    return inputs;
}

void BM_Oscillator(benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    Oscillator osc;
    osc.prepare(rate);
    osc.waveform = static_cast<int32_t>(state.range(0));
    float out[blockSize];
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // The value cycles through 110 to 117 Hz in every eight samples, so it changes on
            // almost every sample instead of staying put.
            osc.frequency = 110.0f + static_cast<float>(i & 7); // the voice sets it every sample
            out[i] = osc.renderNextSample();
        }
        // Together these keep the compiler from dropping the stores to out as unused.
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    setPerSampleCounter(state);
}
// Runs waveforms 0, 1, 2 and 3.
BENCHMARK(BM_Oscillator)->ArgName("waveform")->DenseRange(0, 3);

void BM_DecayEnvelope(benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    DecayEnvelope env;
    env.prepare(rate);
    env.setTimes(0.003f, 0.3f, 0.01f);
    float out[blockSize];
    int block = 0;
    for (auto _ : state)
    {
        // Attack restarts on blocks 0, 16, 32 and so on, once every 8192 samples (about 171 ms at
        // 48 kHz). The timing therefore mixes the start of the envelope with the part that follows
        // it.
        if ((block++ & 15) == 0)
            env.enterAttack();
        for (int i = 0; i < blockSize; ++i)
            out[i] = env.tick();
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    setPerSampleCounter(state);
}
BENCHMARK(BM_DecayEnvelope);

void BM_LatencyLine(benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    const auto inputs = makeInputs();
    LatencyLine line;
    line.prepare(rate);
    // At 48 kHz this is 592.56 samples, not a whole number of samples.
    line.setDelayMs(12.345f);
    float out[blockSize];
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
            out[i] = line.process(inputs[0][static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    setPerSampleCounter(state);
}
BENCHMARK(BM_LatencyLine);

void BM_SimpleLimiter(benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    const auto inputs = makeInputs();
    SimpleLimiter limiter;
    limiter.prepare(rate);
    limiter.setThresholdDb(-6.0f);
    float out[blockSize];
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
            out[i] = limiter.process(inputs[0][static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    setPerSampleCounter(state);
}
BENCHMARK(BM_SimpleLimiter);

void BM_DiodeLadderFilter(benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    const auto inputs = makeInputs();
    DiodeLadderFilter filter;
    filter.prepare(rate);
    float out[blockSize];
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // Written inside the sample loop, as the voice writes them, so the cost of setting
            // them is part of what is timed.
            filter.targetCutoff = 1200.0f;
            filter.resonance = 0.7f;
            out[i] = filter.processSample(inputs[0][static_cast<size_t>(i)]);
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    setPerSampleCounter(state);
}
BENCHMARK(BM_DiodeLadderFilter);

// The voice's four filters as the voice runs them: loaded into columns for the block, each
// sample with the target cutoff and resonance the voice writes, stored back after the block.
void BM_DiodeLadderFilterBank(benchmark::State& state)
{
    using DiodeLadderKernel::Float4;
    juce::ScopedNoDenormals noDenormals;
    const auto inputs = makeInputs();
    std::array<DiodeLadderFilter, 4> filters;
    for (auto& f : filters)
        f.prepare(rate);
    float out[4 * blockSize];
    for (auto _ : state)
    {
        // Loaded at the start of each iteration and stored back at its end, so the cost of moving
        // state in and out once per block is timed too. The filter state carries on from one
        // iteration to the next.
        auto columns = DiodeLadderFilterBank::load(filters[0], filters[1], filters[2], filters[3]);
        for (int i = 0; i < blockSize; ++i)
        {
            const auto n = static_cast<size_t>(i);
            // Lanes 0 and 1 get 1200 Hz and 0.7, lanes 2 and 3 get 3500 Hz and 0.3, the same split
            // that the one-at-a-time benchmark uses.
            columns.targetCutoff = Float4 { 1200.0f, 1200.0f, 3500.0f, 3500.0f };
            columns.resonance = Float4 { 0.7f, 0.7f, 0.3f, 0.3f };
            const Float4 y = DiodeLadderFilterBank::process(
                columns, Float4 { inputs[0][n], inputs[1][n], inputs[2][n], inputs[3][n] });
            // Interleaves the four lanes: frame i fills out[4i] to out[4i + 3].
            std::memcpy(out + 4 * i, &y, sizeof(y));
        }
        DiodeLadderFilterBank::store(columns, filters[0], filters[1], filters[2], filters[3]);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    setPerSampleCounter(state);
}
BENCHMARK(BM_DiodeLadderFilterBank);

// The same four filters one call at a time, for comparison with the bank.
void BM_DiodeLadderFilterFourSeparately(benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    const auto inputs = makeInputs();
    std::array<DiodeLadderFilter, 4> filters;
    for (auto& f : filters)
        f.prepare(rate);
    float out[4 * blockSize];
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
            for (size_t f = 0; f < 4; ++f)
            {
                // Filters 0 and 1 take the lower setting and 2 and 3 the higher, matching the
                // lanes of the bank.
                filters[f].targetCutoff = f < 2 ? 1200.0f : 3500.0f;
                filters[f].resonance = f < 2 ? 0.7f : 0.3f;
                out[4 * i + static_cast<int>(f)] =
                    filters[f].processSample(inputs[f][static_cast<size_t>(i)]);
            }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    setPerSampleCounter(state);
}
BENCHMARK(BM_DiodeLadderFilterFourSeparately);

// JUCE's ladder filter on the same four channels, block-wise as it is meant to run.
void BM_JuceLadderFilterFourChannels(benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    const auto inputs = makeInputs();
    juce::dsp::LadderFilter<float> filter;
    filter.setMode(juce::dsp::LadderFilterMode::LPF24);
    // Sample rate, largest block and four channels.
    filter.prepare({ rate, static_cast<juce::uint32>(blockSize), 4 });
    filter.setCutoffFrequencyHz(1200.0f);
    filter.setResonance(0.7f);
    filter.setDrive(1.0f);
    juce::AudioBuffer<float> buffer(4, blockSize);
    for (auto _ : state)
    {
        // Processing replaces the buffer's contents with the filter's output, so the input is
        // copied back in before every block. That copy is part of the time.
        for (int ch = 0; ch < 4; ++ch)
            buffer.copyFrom(ch, 0, inputs[static_cast<size_t>(ch)].data(), blockSize);
        juce::dsp::AudioBlock<float> block(buffer);
        filter.process(juce::dsp::ProcessContextReplacing<float>(block));
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
        benchmark::ClobberMemory();
    }
    // Counts blockSize samples per iteration, so the figure covers the four channels together,
    // comparable with the bank's.
    setPerSampleCounter(state);
}
BENCHMARK(BM_JuceLadderFilterFourChannels);
} // namespace
