// The plug-in window's cost on the message thread, which it shares with the host.
// Run under a display (xvfb-run) at 100 % zoom:
// - EditorFullRepaint: painting the whole window into an image, per repaint.
// - EditorOpenWindow: the message thread's CPU time per second of wall time while the window is
//   on screen and another thread feeds the processor blocks in real time; argument 0 with
//   nothing sounding, 1 with the sequencer playing the first factory preset.
// - EditorModSourcePanel: EditorOpenWindow/1 with the modulation panel hidden (0, the baseline)
//   or showing LFO 1's preview (1), LFO 1's custom shape (2) or envelope 1 (3); the difference
//   to the baseline is what the panel's views cost.
// - EditorStepGrid: EditorOpenWindow/1 with the step grid hidden (first argument 0, the
//   baseline) or shown (1), while the sequencer plays the first factory preset (second argument
//   0) or goes as fast as it can (1: 1/32 at 300 bpm over all 64 steps, 20 steps a second, every
//   fourth on the page shown); shown minus hidden is what the grid costs.
// - EditorAutomatedKnobs: the message thread's CPU time per second of wall time while a host
//   plays the first factory preset in 128-sample blocks and automates that many knobs (0, 1 or 8:
//   filter A's Cutoff, Resonance, Env Mod and Drive, Accent, Volume, Osc 1 Level, Decay) to a new
//   value before every block, as a host's audio thread does; 8 against 0 is what the automated
//   knobs cost the window.
// - EditorAutomatedSwitchesAndChoices: the same with that many switches and choice boxes (0 or 8:
//   the Sync of oscillator 1's delay, Osc 2 On, Sub On and Key; the waveforms of oscillators 1
//   and 2 and the sub, and the key's root) set to a new value before every block: each switch
//   flips every one to four blocks, each box steps to its next item every other block.
// - EditorHiddenWindows: the message thread's CPU time per second of wall time while four
//   instances play the first factory preset on their sequencers, as four tracks of a playing
//   transport do, with no window open (0), with each instance's window open in a host's window
//   that the host then hid, as a host does with a window the user closed (1), or with the four
//   windows shown (2); 1 against 0 is what hidden windows cost the host (a hidden window rests
//   off the desktop, its X window kept in the host's). The yardstick (3): four hidden windows of
//   the framework's own that hold an empty editor and stay on the desktop, what the framework's
//   window costs while it has a peer, shown or not.
// - StepGridFullRepaint: painting the whole step grid in the window into an image, as a page
//   switch repaints it.
// - CustomPresetListing: listing a custom-presets folder of that many preset files.
// - CustomPresetListRefill: the window's genre handler on the custom list of that many presets,
//   as showing the list, Rename and Delete run it (refill, restore the remembered preset, apply
//   it), with the remembered preset listed last; the messages it leaves behind are part of it.

#include "core/ParamIDs.h"
#include "core/PluginProcessor.h"
#include "core/PresetLibrary.h"
#include "support/EditorProbe.h"
#include "support/HostWindow.h"
#include "support/TemporaryHome.h"
#include "support/WindowManagerAtoms.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/Preferences.h"
#include "ui/editor/ZoomableEditor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace juce
{
// JUCE's own dispatch step (its modal loops, which would offer this, are compiled out).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// JUCE's GUI and a temporary HOME (the window reads and writes its preferences there) for one
// benchmark, on its thread.
struct GuiEnvironment
{
    GuiEnvironment() { Preferences::writeZoomPercent(100); }
    // One for the whole program: between two benchmarks the server would otherwise lose its
    // last client, and with it the atoms, while the next one starts.
    static inline const WindowManagerAtoms windowManagerAtoms;
    const juce::ScopedJuceInitialiser_GUI gui;
    const TemporaryHome home;
};

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void playFirstPresetOnTheSequencer(QuarvoAudioProcessor& processor)
{
    processor.applyPreset(processor.factoryPresets.front());
    processor.setParamNormalized(ParamIDs::seqSync, 0.0f);
    processor.setParamNormalized(ParamIDs::seqRun, 1.0f);
}

// Feeds the processor one block per block's worth of wall time, as a host's audio thread does,
// calling `beforeEachBlock` with the block's number first (where a host applies automation).
class BlockFeeder
{
public:
    explicit BlockFeeder(QuarvoAudioProcessor& p, int samplesPerBlock = blockSize,
                         std::function<void(int)> beforeBlock = {})
        : processor(p),
          block(samplesPerBlock),
          beforeEachBlock(std::move(beforeBlock))
    {
        processor.prepareToPlay(sampleRate, block);
        thread = std::thread([this] { run(); });
    }

    ~BlockFeeder()
    {
        stop = true;
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer(2, block);
        juce::MidiBuffer midi;
        const double blockMs = 1000.0 * block / sampleRate;
        auto next = juce::Time::getMillisecondCounterHiRes();
        for (int blockIndex = 0; !stop; ++blockIndex)
        {
            if (beforeEachBlock)
                beforeEachBlock(blockIndex);
            processor.processBlock(buffer, midi);
            next += blockMs;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0.0)
                juce::Thread::sleep(static_cast<int>(wait));
        }
    }

    QuarvoAudioProcessor& processor;
    const int block;
    const std::function<void(int)> beforeEachBlock;
    std::atomic<bool> stop { false };
    std::thread thread;
};

std::unique_ptr<ZoomableEditor> openWindow(QuarvoAudioProcessor& processor)
{
    std::unique_ptr<ZoomableEditor> window(dynamic_cast<ZoomableEditor*>(processor.createEditor()));
    window->setZoomPercent(100);
    return window;
}

// The window's insides, reached as the tests reach them.
EditorProbe probeOf(ZoomableEditor& window)
{
    return EditorProbe { dynamic_cast<QuarvoAudioProcessorEditor&>(window.getContent()) };
}

juce::String customPresetName(int index)
{
    return "Preset " + juce::String(index).paddedLeft('0', 5);
}

// Paints all of `component` into an image once per iteration.
void repaintWhollyPerIteration(benchmark::State& state, juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        component.paintEntireComponent(g, true);
        benchmark::ClobberMemory();
    }
}

void EditorFullRepaint(benchmark::State& state)
{
    const GuiEnvironment environment;
    QuarvoAudioProcessor processor;
    playFirstPresetOnTheSequencer(processor);
    auto window = openWindow(processor);
    repaintWhollyPerIteration(state, window->getContent());
    state.SetLabel("1320 x 974 at 100 %");
}

// Waits for each message and dispatches it, as a host's event loop does; the window's timers keep
// it returning. What the window costs is measured over such a wait, so it lasts a fixed time.
void runAsAHostDoes(double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue(false);
}

// The same until `condition` holds, for at most that long.
template <typename Condition>
void runAsAHostDoesUntil(Condition&& condition, double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (!condition() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue(false);
}

// Counts the message thread's CPU time per second of wall time while it runs as a host's does.
void measureMessageThread(benchmark::State& state)
{
    runAsAHostDoes(0.5); // let the first full paint and the meters settle

    // ZELKOR_WINDOW_SECONDS lengthens the measurement, e.g. to profile the steady state.
    const double seconds = std::max(
        1.0, juce::SystemStats::getEnvironmentVariable("ZELKOR_WINDOW_SECONDS", "3").getDoubleValue());
    double cpu = 0.0;
    for (auto _ : state)
    {
        const double start = threadCpuSeconds();
        runAsAHostDoes(seconds);
        cpu += threadCpuSeconds() - start;
    }
    state.counters["msg_thread_cpu_pct"] = 100.0 * cpu / (seconds * static_cast<double>(state.iterations()));
}

// Puts the window on screen, feeds the processor in real time (in blocks of that many samples,
// each after `beforeEachBlock`) and counts the message thread's CPU time per second of wall time.
void measureOpenWindow(benchmark::State& state, QuarvoAudioProcessor& processor, ZoomableEditor& window,
                       int samplesPerBlock = blockSize, std::function<void(int)> beforeEachBlock = {})
{
    window.addToDesktop(0);
    window.setVisible(true);

    BlockFeeder feeder(processor, samplesPerBlock, std::move(beforeEachBlock));
    measureMessageThread(state);
}

void EditorOpenWindow(benchmark::State& state)
{
    const GuiEnvironment environment;
    QuarvoAudioProcessor processor;
    if (state.range(0) == 1)
        playFirstPresetOnTheSequencer(processor);
    auto window = openWindow(processor);
    measureOpenWindow(state, processor, *window);
    state.SetLabel(state.range(0) == 1 ? "sequencer playing" : "silent");
}

void EditorModSourcePanel(benchmark::State& state)
{
    const GuiEnvironment environment;
    QuarvoAudioProcessor processor;
    playFirstPresetOnTheSequencer(processor);
    processor.setParamNormalized(ParamIdBuilder::lfo(0, "_sync"),
                                 0.0f); // a free 2 Hz LFO: its dot moves every tick
    auto window = openWindow(processor);
    auto& panel = probeOf(*window).modSourcePanel();

    const char* const labels[] = { "panel hidden", "LFO preview", "custom shape", "envelope" };
    switch (state.range(0))
    {
        case 0:
            panel.setVisible(false);
            break;
        case 2:
            processor.setParamNormalized(ParamIdBuilder::lfo(0, "_waveform"), 7.0f);
            panel.updateVisibility();
            break;
        case 3:
            panel.selectSource(2);
            break;
        default:
            break;
    }
    measureOpenWindow(state, processor, *window);
    state.SetLabel(labels[state.range(0)]);
}

void EditorStepGrid(benchmark::State& state)
{
    const GuiEnvironment environment;
    QuarvoAudioProcessor processor;
    playFirstPresetOnTheSequencer(processor);
    const bool shown = state.range(0) == 1;
    const bool fastest = state.range(1) == 1;
    if (fastest)
    {
        processor.setParamNormalized(ParamIDs::seqRate, 2.0f);
        processor.setParamNormalized(ParamIDs::seqBpm, 300.0f);
        processor.setParamNormalized(ParamIDs::patternLength, 64.0f);
    }
    auto window = openWindow(processor);
    probeOf(*window).stepSequencer().setVisible(shown);

    measureOpenWindow(state, processor, *window);
    state.SetLabel(std::string(shown ? "grid shown, " : "grid hidden, ")
                   + (fastest ? "20 steps/s over 4 pages" : "first preset"));
}

// Blocks of a host that automates, as short as hosts make them.
constexpr int automationBlockSize = 128;

// A value set and announced as a host's client does at the start of a block.
void setAsAHostDoes(juce::RangedAudioParameter& parameter, float value)
{
    parameter.setValue(value);
    parameter.sendValueChangedMessageToListeners(value);
}

void EditorAutomatedKnobs(benchmark::State& state)
{
    const GuiEnvironment environment;
    QuarvoAudioProcessor processor;
    playFirstPresetOnTheSequencer(processor);
    const std::array<const juce::String*, 8> knobIds { &ParamIDs::filterACutoff, &ParamIDs::filterAResonance,
                                                       &ParamIDs::filterAEnvMod, &ParamIDs::filterADrive,
                                                       &ParamIDs::accent,        &ParamIDs::volume,
                                                       &ParamIDs::osc1Level,     &ParamIDs::decay };
    const auto automated = static_cast<size_t>(state.range(0));
    std::array<juce::RangedAudioParameter*, 8> parameters {};
    for (size_t i = 0; i < automated; ++i)
        parameters[i] = processor.parameters.getParameter(*knobIds[i]);
    auto window = openWindow(processor);

    // Each knob sweeps its range twice a second, a quarter turn apart from the next, set and
    // announced as a host's wrapper does at the start of a block.
    const auto automate = [&parameters, automated](int blockIndex) {
        const double seconds = blockIndex * automationBlockSize / sampleRate;
        for (size_t i = 0; i < automated; ++i)
            setAsAHostDoes(
                *parameters[i],
                static_cast<float>(0.5
                                   + 0.4
                                         * std::sin(juce::MathConstants<double>::twoPi
                                                    * (2.0 * seconds + 0.25 * static_cast<double>(i)))));
    };
    measureOpenWindow(state, processor, *window, automationBlockSize, automate);
    state.SetLabel(std::to_string(automated) + " knobs automated, 128-sample blocks");
}

void EditorAutomatedSwitchesAndChoices(benchmark::State& state)
{
    const GuiEnvironment environment;
    QuarvoAudioProcessor processor;
    playFirstPresetOnTheSequencer(processor);
    const std::array<const juce::String*, 4> switchIds { &ParamIDs::osc1LatencySync, &ParamIDs::osc2Enabled,
                                                         &ParamIDs::subEnabled,
                                                         &ParamIDs::keyOverrideEnabled };
    const std::array<const juce::String*, 4> choiceIds { &ParamIDs::waveform, &ParamIDs::osc2Waveform,
                                                         &ParamIDs::subWaveform, &ParamIDs::keyOverrideRoot };
    const bool automated = state.range(0) > 0;
    std::array<juce::RangedAudioParameter*, 4> switches {};
    std::array<juce::RangedAudioParameter*, 4> choices {};
    for (size_t i = 0; i < switches.size(); ++i)
    {
        switches[i] = processor.parameters.getParameter(*switchIds[i]);
        choices[i] = processor.parameters.getParameter(*choiceIds[i]);
    }
    auto window = openWindow(processor);

    const auto automate = [&switches, &choices, automated](int blockIndex) {
        if (!automated)
            return;
        for (size_t i = 0; i < switches.size(); ++i)
        {
            const int period = 1 + static_cast<int>(i);
            setAsAHostDoes(*switches[i], (blockIndex / period) % 2 == 0 ? 1.0f : 0.0f);
            const int items = choices[i]->getNumSteps();
            const int item = (blockIndex / 2 + static_cast<int>(i)) % items;
            setAsAHostDoes(*choices[i], static_cast<float>(item) / static_cast<float>(items - 1));
        }
    };
    measureOpenWindow(state, processor, *window, automationBlockSize, automate);
    state.SetLabel(std::to_string(automated ? 8 : 0) + " switches and boxes automated, 128-sample blocks");
}

// An editor that only fills itself: the framework's window around it is all that runs.
struct EmptyEditor : juce::AudioProcessorEditor
{
    explicit EmptyEditor(juce::AudioProcessor& p)
        : juce::AudioProcessorEditor(p)
    {
        setSize(QuarvoAudioProcessorEditor::baseWidth, QuarvoAudioProcessorEditor::baseHeight);
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
};

void EditorHiddenWindows(benchmark::State& state)
{
    const GuiEnvironment environment;
    const auto windows = state.range(0);
    std::array<QuarvoAudioProcessor, 4> processors;
    const XlibAtRunTime host;
    std::vector<std::unique_ptr<juce::AudioProcessorEditor>> editors;
    std::vector<std::unique_ptr<HostWindow>> hostWindows;
    std::vector<std::unique_ptr<BlockFeeder>> feeders;
    for (size_t i = 0; i < processors.size(); ++i)
    {
        auto& processor = processors[i];
        playFirstPresetOnTheSequencer(processor);
        if (windows > 0)
        {
            if (windows == 3)
                editors.push_back(std::make_unique<EmptyEditor>(processor));
            else
                editors.push_back(openWindow(processor));
            hostWindows.push_back(std::make_unique<HostWindow>(
                host, *editors.back(), juce::Point<int>(80 * static_cast<int>(i), 0)));
            if (windows != 2)
                hostWindows.back()->hide();
        }
        feeders.push_back(std::make_unique<BlockFeeder>(processor));
    }
    // The plug-in's hidden windows leave the desktop once it sees they are hidden; the framework's
    // empty ones stay.
    const auto offTheDesktop = [&] {
        return std::none_of(hostWindows.begin(), hostWindows.end(),
                            [](const auto& w) { return w->getView().isOnDesktop(); });
    };
    if (windows == 1)
        runAsAHostDoesUntil(offTheDesktop, 10.0);
    measureMessageThread(state);
    const char* const labels[] = { "no window", "four hidden windows", "four windows shown",
                                   "four hidden empty windows of the framework's" };
    state.SetLabel(std::string(labels[windows]) + ", four sequencers playing");
}

// A folder of `count` presets named "Preset 00000" onwards; the last holds a whole state, the
// others a few bytes (only the preset applied is read).
juce::File fillCustomPresets(QuarvoAudioProcessor& processor, int count)
{
    const auto folder = processor.getCustomPresetsDirectory();
    juce::MemoryBlock lastState;
    processor.getStateInformation(lastState);
    for (int i = 0; i < count; ++i)
    {
        const auto file = folder.getChildFile(customPresetName(i) + ".quarvopreset");
        if (i == count - 1)
            file.replaceWithData(lastState.getData(), lastState.getSize());
        else
            file.replaceWithText("x");
    }
    return folder;
}

void CustomPresetListing(benchmark::State& state)
{
    const GuiEnvironment environment;
    QuarvoAudioProcessor processor;
    const PresetLibrary library(fillCustomPresets(processor, static_cast<int>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(library.list());
    state.SetComplexityN(state.range(0));
}

void CustomPresetListRefill(benchmark::State& state)
{
    const GuiEnvironment environment;
    QuarvoAudioProcessor processor;
    const int count = static_cast<int>(state.range(0));
    fillCustomPresets(processor, count);
    processor.presetGenreIndex = 5;
    processor.lastPresetIsCustom = true;
    processor.lastPresetName = customPresetName(count - 1);
    auto window = openWindow(processor);
    auto& editor = dynamic_cast<QuarvoAudioProcessorEditor&>(window->getContent());
    for (auto _ : state)
    {
        editor.genreChanged();
        while (juce::dispatchNextMessageOnSystemQueue(true))
        {
        }
    }
    state.SetComplexityN(state.range(0));
}

void StepGridFullRepaint(benchmark::State& state)
{
    const GuiEnvironment environment;
    QuarvoAudioProcessor processor;
    playFirstPresetOnTheSequencer(processor);
    auto window = openWindow(processor);
    repaintWhollyPerIteration(state, probeOf(*window).stepSequencer());
    state.SetLabel("1288 x 264, 16 columns");
}
} // namespace

BENCHMARK(EditorFullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(EditorOpenWindow)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(EditorModSourcePanel)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(EditorStepGrid)
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(EditorAutomatedKnobs)
    ->Arg(0)
    ->Arg(1)
    ->Arg(8)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(EditorAutomatedSwitchesAndChoices)
    ->Arg(0)
    ->Arg(8)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(EditorHiddenWindows)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(StepGridFullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(CustomPresetListing)->Arg(1000)->Arg(8000)->Arg(32000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(CustomPresetListRefill)
    ->Arg(1000)
    ->Arg(8000)
    ->Arg(32000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
