// The worst block, not the average one: a host drops out when one block overruns. Each case plays
// a note, lets the voice fall silent for a few seconds, makes one change (a level, a waveform, a
// note, the randomizer, a preset, a state) and times the blocks that follow it, against the busy
// blocks of the same instance while its note sounded. Times are the audio thread's CPU time
// (CLOCK_THREAD_CPUTIME_ID), so other processes on the machine do not count; each case runs
// several rounds and reports the median and the worst of them.
//
// Counters: busy_us, the median busy block, and busy_worst_us, the worst busy block of all rounds
// (a yardstick for what the machine adds to any one block: an interrupt, a page fault); after_us
// and after_worst_us, the most expensive of the blocks after the change (median over rounds and
// worst round); ratio, after_worst_us over busy_us.

#include "core/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr int rounds = 7;
constexpr double silenceSeconds = 3.5;
constexpr double noteSeconds = 0.25;
// The change may act in the block after the one it reaches: the worst of these counts.
constexpr int blocksTimedAfterChange = 4;

double threadMicroseconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1.0e6 + static_cast<double>(t.tv_nsec) * 1.0e-3;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Change
{
    const char* name;
    // Made on the message thread's side between two blocks; MIDI for the next block goes in midi.
    std::function<void(QuarvoAudioProcessor&, juce::MidiBuffer&)> make;
    double silence = silenceSeconds;
};

void noteOn(QuarvoAudioProcessor&, juce::MidiBuffer& midi)
{
    midi.addEvent(juce::MidiMessage::noteOn(1, 40, static_cast<juce::uint8>(90)), 0);
}

void set(QuarvoAudioProcessor& p, const juce::String& id, float plainValue)
{
    p.setParamNormalized(id, plainValue);
}

juce::MemoryBlock stateOfFactoryPreset(int index)
{
    QuarvoAudioProcessor other;
    other.applyPreset(other.factoryPresets[static_cast<size_t>(index)]);
    juce::MemoryBlock state;
    other.getStateInformation(state);
    return state;
}

const std::vector<Change>& changes()
{
    static const std::vector<Change> list {
        { "levels",
          [](QuarvoAudioProcessor& p, juce::MidiBuffer&) {
              set(p, "osc1Level", 0.4f);
              set(p, "osc2Level", 0.3f);
          } },
        { "waveform",
          [](QuarvoAudioProcessor& p, juce::MidiBuffer&) {
              set(p, "waveform", 0.0f);
              set(p, "osc2Waveform", 1.0f);
          } },
        { "switch", [](QuarvoAudioProcessor& p, juce::MidiBuffer&) { set(p, "osc2Enabled", 0.0f); } },
        { "detune", [](QuarvoAudioProcessor& p, juce::MidiBuffer&) { set(p, "osc2Detune", 0.5f); } },
        { "note", noteOn },
        // What a note's start costs by itself: the same note after a short rest, its caches warm.
        { "note_after_short_rest", noteOn, 0.1 },
        { "note_longest_latency",
          [](QuarvoAudioProcessor& p, juce::MidiBuffer& midi) {
              // The slowest synced delay at the lowest tempo: the longest reach into the past.
              set(p, "osc1LatencySync", 1.0f);
              set(p, "osc1LatencyRate", 0.0f);
              set(p, "seqBpm", 40.0f);
              noteOn(p, midi);
          } },
        { "randomize",
          [](QuarvoAudioProcessor& p, juce::MidiBuffer&) {
              p.randomizePattern(QuarvoAudioProcessor::RandomizeScope::Both, 1.0f, 3);
          } },
        { "preset", [](QuarvoAudioProcessor& p, juce::MidiBuffer&) { p.applyPreset(p.factoryPresets[7]); } },
        { "state",
          [](QuarvoAudioProcessor& p, juce::MidiBuffer&) {
              static const juce::MemoryBlock state = stateOfFactoryPreset(12);
              p.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
          } },
    };
    return list;
}

// Both oscillators sine (the costliest to render), the sequencer off: notes come from MIDI.
std::unique_ptr<QuarvoAudioProcessor> sinePatch(double sampleRate, int blockSize)
{
    auto p = std::make_unique<QuarvoAudioProcessor>();
    set(*p, "waveform", 2.0f);
    set(*p, "osc2Enabled", 1.0f);
    set(*p, "osc2Waveform", 2.0f);
    set(*p, "seqSync", 0.0f);
    set(*p, "seqRun", 0.0f);
    p->prepareToPlay(sampleRate, blockSize);
    return p;
}

struct Round
{
    double busyMedian;
    double busyWorst;
    double worstAfter;
};

Round playRound(const Change& change, double sampleRate, int blockSize)
{
    auto p = sinePatch(sampleRate, blockSize);
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    const auto blocksOf = [&](double seconds) { return static_cast<int>(seconds * sampleRate) / blockSize; };
    const auto timedBlock = [&] {
        const double start = threadMicroseconds();
        p->processBlock(buffer, midi);
        const double elapsed = threadMicroseconds() - start;
        midi.clear();
        return elapsed;
    };

    midi.addEvent(juce::MidiMessage::noteOn(1, 45, static_cast<juce::uint8>(110)), 0);
    std::vector<double> busy;
    for (int b = 0; b < blocksOf(noteSeconds); ++b)
        busy.push_back(timedBlock());
    midi.addEvent(juce::MidiMessage::noteOff(1, 45), 0);
    for (int b = 0; b < blocksOf(change.silence); ++b)
        timedBlock();

    change.make(*p, midi);
    double worst = 0.0;
    for (int b = 0; b < blocksTimedAfterChange; ++b)
        worst = std::max(worst, timedBlock());
    benchmark::DoNotOptimize(buffer.getReadPointer(0)[blockSize - 1]);
    // The first blocks of the note warm the caches: the busy figure is that of the steady note.
    busy.erase(busy.begin(), busy.begin() + static_cast<long>(busy.size() / 4));
    return { median(busy), *std::max_element(busy.begin(), busy.end()), worst };
}

void worstBlockAfterSilence(benchmark::State& state, const Change& change)
{
    const juce::ScopedJuceInitialiser_GUI juceInit;
    const auto sampleRate = static_cast<double>(state.range(0));
    const auto blockSize = static_cast<int>(state.range(1));
    std::vector<double> busy, after;
    double busyWorst = 0.0;
    for (auto _ : state)
    {
        for (int r = 0; r < rounds; ++r)
        {
            const Round round = playRound(change, sampleRate, blockSize);
            busy.push_back(round.busyMedian);
            busyWorst = std::max(busyWorst, round.busyWorst);
            after.push_back(round.worstAfter);
        }
    }
    const double busyUs = median(busy);
    const double worstUs = *std::max_element(after.begin(), after.end());
    state.counters["busy_us"] = busyUs;
    state.counters["busy_worst_us"] = busyWorst;
    state.counters["after_us"] = median(after);
    state.counters["after_worst_us"] = worstUs;
    state.counters["ratio"] = worstUs / busyUs;
    state.counters["budget_us"] = 1.0e6 * blockSize / sampleRate;
}

const bool registered = [] {
    for (const auto& change : changes())
    {
        auto* b = benchmark::RegisterBenchmark(
            (std::string("BM_WorstBlockAfterSilence/") + change.name).c_str(),
            [&change](benchmark::State& state) { worstBlockAfterSilence(state, change); });
        b->ArgNames({ "rate", "block" })->Iterations(1)->Unit(benchmark::kMillisecond);
        for (const int rate : { 48000, 96000, 192000 })
            for (const int block : { 32, 64, 128, 256 })
                b->Args({ rate, block });
    }
    return true;
}();
} // namespace
