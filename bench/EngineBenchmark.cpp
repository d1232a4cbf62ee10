// The whole engine through the processor's public interface: 60 s of audio at 48 kHz per
// iteration. "realtime" is seconds of audio per second of CPU on one core.

#include "core/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double renderSeconds = 60.0;

void set(QuarvoAudioProcessor& p, const juce::String& id, float plainValue)
{
    p.setParamNormalized(id, plainValue);
}

// Everything switched on that costs time: both oscillators and the sub split over A, B and dry,
// a custom LFO and a sample-and-hold LFO, two looping envelopes, four routings, synced delays,
// and the sequencer free-running at 140 bpm in 1/32 with every step gated.
void setUpBusyPatch(QuarvoAudioProcessor& p, bool sequencerRuns)
{
    set(p, "osc1Enabled", 1.0f);
    set(p, "osc2Enabled", 1.0f);
    set(p, "osc2Waveform", 1.0f);
    set(p, "osc2Detune", 0.07f);
    set(p, "subEnabled", 1.0f);
    set(p, "osc1Route", 1.0f);
    set(p, "osc2Route", 2.0f);
    set(p, "subRoute", 0.0f);
    set(p, "filterAResonance", 0.6f);
    set(p, "filterADrive", 0.4f);
    set(p, "filterBResonance", 0.5f);
    set(p, "filterBDrive", 0.3f);

    for (const juce::String osc : { "osc1", "osc2" })
    {
        set(p, osc + "LatencySync", 1.0f);
        set(p, osc + "LatencyRate", 9.0f);
    }

    set(p, "lfo0_waveform", 7.0f); // custom curve
    set(p, "lfo1_waveform", 5.0f); // sample and hold
    for (int n = 0; n < 2; ++n)
    {
        const juce::String env = "env" + juce::String(n);
        set(p, env + "_attack", 0.02f);
        set(p, env + "_decay", 0.1f);
        set(p, env + "_sustain", 0.4f);
        set(p, env + "_release", 0.15f);
        set(p, env + "_loop", 1.0f);
    }

    const struct
    {
        int target;
        float depth;
    } routes[] { { 3, 0.5f }, { 8, -0.4f }, { 22, 0.3f }, { 19, 0.6f } };
    for (int r = 0; r < 4; ++r)
    {
        set(p, "modRoute" + juce::String(r) + "Target", static_cast<float>(routes[r].target));
        set(p, "modRoute" + juce::String(r) + "Depth", routes[r].depth);
    }
    p.materializeDefaultModRoutings();

    for (int i = 0; i < 64; ++i)
    {
        const juce::String s = "s" + juce::String(i);
        set(p, s + "_noteClass", static_cast<float>((i * 5) % 12));
        set(p, s + "_octave", static_cast<float>((i / 16) % 3 - 1));
        set(p, s + "_gate", 1.0f);
        set(p, s + "_accent", i % 2 == 0 ? 1.0f : 0.0f);
        set(p, s + "_slide", i % 4 < 2 ? 1.0f : 0.0f);
    }
    set(p, "seqSync", 0.0f);
    set(p, "seqRun", sequencerRuns ? 1.0f : 0.0f);
    set(p, "seqBpm", 140.0f);
    set(p, "seqRate", 2.0f);
}

std::unique_ptr<QuarvoAudioProcessor> busyProcessor(int blockSize, bool sequencerRuns)
{
    auto processor = std::make_unique<QuarvoAudioProcessor>();
    setUpBusyPatch(*processor, sequencerRuns);
    processor->prepareToPlay(sampleRate, blockSize);
    return processor;
}

// Times 60 s of blocks without MIDI per iteration, from wherever the processor stands.
void timeBlocks(benchmark::State& state, QuarvoAudioProcessor& processor, int blockSize)
{
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    const auto blocks = static_cast<int>(renderSeconds * sampleRate) / blockSize;
    for (auto _ : state)
    {
        for (int b = 0; b < blocks; ++b)
            processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0)[blockSize - 1]);
    }

    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * blocks * blockSize / sampleRate,
                           benchmark::Counter::kIsRate);
    state.counters["out_dB"] = processor.uiOutputLevelDb.load();
    state.counters["ns_per_sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * blocks * blockSize,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void renderEngine(benchmark::State& state, bool sequencerRuns)
{
    // The parameter tree starts a timer, which wants a message manager that outlives it.
    const juce::ScopedJuceInitialiser_GUI juceInit;
    const int blockSize = static_cast<int>(state.range(0));
    auto processor = busyProcessor(blockSize, sequencerRuns);
    timeBlocks(state, *processor, blockSize);
    // Sanity: a busy run must have stepped through the pattern and made sound.
    state.counters["step"] = processor->seqClock.currentStep.load();
}

// Every envelope at rest and both ladders settled: from here on the voice's samples are exactly 0.
bool voiceAtRest(const Voice& v)
{
    for (const DecayEnvelope* e :
         { &v.osc1Env, &v.osc2Env, &v.subEnv, &v.filterAEnv, &v.filterBEnv, &v.ampEnv })
        if (e->value != 0.0f)
            return false;
    for (const DiodeLadderFilter* f : { &v.filterALeft, &v.filterARight, &v.filterBLeft, &v.filterBRight })
        for (const float s : f->stage)
            if (s != 0.0f)
                return false;
    return true;
}

// The busy patch played from MIDI: one note held for a quarter of a second and released, two
// seconds to die away, then the silence after it is timed. "awake_ms" is how long after the
// release the voice went on sounding (its filters ringing out); -1 when it was still awake after
// the two seconds, a filter oscillating on its own.
void BM_EngineSilenceAfterRelease(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juceInit;
    const int blockSize = static_cast<int>(state.range(0));
    auto processor = busyProcessor(blockSize, false);

    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    const auto blocksOf = [blockSize](double seconds) {
        return static_cast<int>(seconds * sampleRate) / blockSize;
    };
    midi.addEvent(juce::MidiMessage::noteOn(1, 45, static_cast<juce::uint8>(110)), 0);
    for (int b = 0; b < blocksOf(0.25); ++b)
    {
        processor->processBlock(buffer, midi);
        midi.clear();
    }
    midi.addEvent(juce::MidiMessage::noteOff(1, 45), 0);
    int awakeBlocks = -1;
    for (int b = 0; b < blocksOf(2.0); ++b)
    {
        processor->processBlock(buffer, midi);
        midi.clear();
        if (awakeBlocks < 0 && voiceAtRest(processor->voice))
            awakeBlocks = b + 1;
    }

    timeBlocks(state, *processor, blockSize);
    state.counters["awake_ms"] = awakeBlocks < 0 ? -1.0 : awakeBlocks * blockSize * 1000.0 / sampleRate;
}

void BM_EngineBusy(benchmark::State& state)
{
    renderEngine(state, true);
}
void BM_EngineIdle(benchmark::State& state)
{
    renderEngine(state, false);
}
} // namespace

BENCHMARK(BM_EngineBusy)->Arg(512)->Arg(32)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineIdle)->Arg(512)->Arg(32)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineSilenceAfterRelease)->Arg(512)->Arg(32)->Unit(benchmark::kMillisecond)->MinTime(2.0);
