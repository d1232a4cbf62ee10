// What the guards add to a state restore: the UTF-8 check and the nesting scan of a full state's
// XML text, beside the parse that follows them, and the scan of texts the parser cannot take.

#include "core/PluginProcessor.h"
#include "core/Utf8Text.h"
#include "core/XmlNestingDepth.h"

#include <benchmark/benchmark.h>

namespace
{
juce::String stateText()
{
    juce::ScopedJuceInitialiser_GUI juce;
    QuarvoAudioProcessor processor;
    juce::MemoryBlock blob;
    processor.getStateInformation(blob);
    return juce::String::fromUTF8(static_cast<const char*>(blob.getData()) + 8,
                                  static_cast<int>(blob.getSize()) - 9);
}

void setBytesProcessed(benchmark::State& state, const juce::String& text)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations())
                            * static_cast<int64_t>(text.getNumBytesAsUTF8()));
}

void BM_NestingScanOfAState(benchmark::State& state)
{
    const auto text = stateText();
    for (auto _ : state)
        benchmark::DoNotOptimize(XmlNestingDepth::measure(text, 64));
    setBytesProcessed(state, text);
}
BENCHMARK(BM_NestingScanOfAState);

void BM_Utf8CheckOfAState(benchmark::State& state)
{
    const auto text = stateText();
    const auto* bytes = text.toRawUTF8();
    const auto length = text.getNumBytesAsUTF8();
    for (auto _ : state)
        benchmark::DoNotOptimize(Utf8Text::isWellFormed(bytes, length));
    setBytesProcessed(state, text);
}
BENCHMARK(BM_Utf8CheckOfAState);

void BM_ParseOfAState(benchmark::State& state)
{
    const auto text = stateText();
    for (auto _ : state)
        benchmark::DoNotOptimize(juce::parseXML(text));
    setBytesProcessed(state, text);
}
BENCHMARK(BM_ParseOfAState);

// 350 kB of '&' without a semicolon: the parser searches the rest of the text at each one. A
// restore refuses such a text before the scan; this measures the scan on it all the same, as a
// bound on what any text costs it.
void BM_NestingScanOfAmpersands(benchmark::State& state)
{
    const auto text = "<a>" + juce::String::repeatedString("&", 350000) + "</a>";
    for (auto _ : state)
        benchmark::DoNotOptimize(XmlNestingDepth::measure(text, 64));
    setBytesProcessed(state, text);
}
BENCHMARK(BM_NestingScanOfAmpersands);
} // namespace
