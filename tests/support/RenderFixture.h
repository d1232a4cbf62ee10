#pragma once

#include "core/ParamIDs.h"
#include "core/PluginProcessor.h"
#include "support/JuceTestEnvironment.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// A play head whose answers a test sets: no position at all, or playing / tempo / quarter notes.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!hasPosition)
            return {};
        PositionInfo info;
        info.setIsPlaying(playing);
        if (bpm)
            info.setBpm(*bpm);
        if (ppq)
            info.setPpqPosition(*ppq);
        return info;
    }

    bool hasPosition = false;
    bool playing = false;
    std::optional<double> bpm;
    std::optional<double> ppq;
};

// Renders a whole processor offline: set parameters, queue MIDI at sample positions counted from
// the start of the next render call, render any number of samples in host-sized blocks and look
// at the samples and the processor's state.
class RenderFixture
{
public:
    explicit RenderFixture(double sampleRate = 44100.0, int blockSize = 512)
        : processor(std::make_unique<QuarvoAudioProcessor>()),
          rate(sampleRate),
          block(blockSize)
    {
        processor->setPlayHead(&playHead);
        // Most tests want MIDI to play: the sequencer stays off unless a test turns it on.
        setParam(ParamIDs::seqSync, 0.0f);
        setParam(ParamIDs::seqRun, 0.0f);
    }

    ~RenderFixture() { processor->setPlayHead(nullptr); }

    // Parameters set before prepare() reach the smoothers without a ramp.
    void prepare() { processor->prepareToPlay(rate, block); }
    void prepare(double sampleRate, int blockSize)
    {
        rate = sampleRate;
        block = blockSize;
        prepare();
    }

    void setParam(const juce::String& id, float plainValue)
    {
        auto* param = processor->parameters.getParameter(id);
        jassert(param != nullptr);
        param->setValueNotifyingHost(param->convertTo0to1(plainValue));
    }

    float param(const juce::String& id) const
    {
        return processor->parameters.getRawParameterValue(id)->load();
    }

    // Route-parameter pair of one source, then the rebuild a preset or state restore would run.
    void route(int source, const juce::String& targetId, float depth)
    {
        const auto targetParam = ParamIdBuilder::modRouteTarget(source);
        const auto index =
            processor->parameters.getParameter(targetParam)->getAllValueStrings().indexOf(targetId);
        setParam(targetParam, static_cast<float>(std::max(0, index)));
        setParam(ParamIdBuilder::modRouteDepth(source), depth);
        processor->materializeDefaultModRoutings();
    }

    void noteOn(int note, int velocity = 80, int at = 0, int channel = 1)
    {
        pending.addEvent(juce::MidiMessage::noteOn(channel, note, static_cast<juce::uint8>(velocity)), at);
    }
    void noteOff(int note, int at = 0, int channel = 1)
    {
        pending.addEvent(juce::MidiMessage::noteOff(channel, note), at);
    }
    void midiEvent(const juce::MidiMessage& message, int at) { pending.addEvent(message, at); }

    // Renders numSamples in blocks of the fixture's block size into a buffer of numChannels.
    // Each queued event goes to the block that holds its position, at its offset in that block.
    juce::AudioBuffer<float> render(int numSamples, int numChannels = 2)
    {
        std::vector<int> blocks;
        for (int start = 0; start < numSamples; start += block)
            blocks.push_back(std::min(block, numSamples - start));
        return renderBlocks(blocks, numChannels, false);
    }

    // The same in blocks of these lengths, one after another. While the play head plays with a
    // position and a tempo, each block's position is the first one's moved on by the samples
    // before it, as a host counts it, and the play head ends where the next render begins.
    juce::AudioBuffer<float> render(const std::vector<int>& blockLengths, int numChannels = 2)
    {
        return renderBlocks(blockLengths, numChannels, true);
    }

    // One block exactly as given: the MIDI positions are not moved or filtered.
    void processRaw(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        processor->processBlock(buffer, midi);
    }

    QuarvoAudioProcessor& proc() { return *processor; }
    Voice& voice() { return processor->voice; }
    double sampleRate() const { return rate; }
    int blockSize() const { return block; }

    FakePlayHead playHead;
    // Whether render() plays the blocks as a host's bypass does.
    bool bypassed = false;

private:
    juce::AudioBuffer<float> renderBlocks(const std::vector<int>& blocks, int numChannels, bool positionMoves)
    {
        int numSamples = 0;
        for (const int n : blocks)
            numSamples += n;
        juce::AudioBuffer<float> out(numChannels, numSamples);
        out.clear();
        juce::AudioBuffer<float> blockBuffer;
        const bool moves = positionMoves && playHead.playing && playHead.ppq && playHead.bpm;
        const double firstPosition = moves ? *playHead.ppq : 0.0;
        int start = 0;
        for (const int n : blocks)
        {
            blockBuffer.setSize(numChannels, n, false, false, true);
            juce::MidiBuffer midi;
            for (const auto event : pending)
                if (event.samplePosition >= start && event.samplePosition < start + n)
                    midi.addEvent(event.data, event.numBytes, event.samplePosition - start);
            if (moves)
                playHead.ppq = firstPosition + *playHead.bpm / 60.0 * start / rate;
            if (bypassed)
                processor->processBlockBypassed(blockBuffer, midi);
            else
                processor->processBlock(blockBuffer, midi);
            for (int ch = 0; ch < numChannels; ++ch)
                out.copyFrom(ch, start, blockBuffer, ch, 0, n);
            start += n;
        }
        if (moves)
            playHead.ppq = firstPosition + *playHead.bpm / 60.0 * start / rate;
        pending.clear();
        return out;
    }

    std::unique_ptr<QuarvoAudioProcessor> processor;
    double rate;
    int block;
    juce::MidiBuffer pending;
};

// Small measurements on rendered samples.
namespace render_measure
{
inline float peak(const juce::AudioBuffer<float>& b, int channel, int from = 0, int to = -1)
{
    const int end = to < 0 ? b.getNumSamples() : to;
    return b.getMagnitude(channel, from, end - from);
}

inline float rms(const juce::AudioBuffer<float>& b, int channel, int from = 0, int to = -1)
{
    const int end = to < 0 ? b.getNumSamples() : to;
    return b.getRMSLevel(channel, from, end - from);
}

// Frequency from the rising zero crossings between from and to, interpolated between samples.
inline double frequency(const juce::AudioBuffer<float>& b, int channel, double sampleRate, int from, int to)
{
    const float* x = b.getReadPointer(channel);
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = std::max(from, 1); i < to; ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (i - 1) + static_cast<double>(-x[i - 1]) / static_cast<double>(x[i] - x[i - 1]);
            if (first < 0.0)
                first = t;
            else
                ++crossings;
            last = t;
        }
    }
    return crossings > 0 ? crossings * sampleRate / (last - first) : 0.0;
}

// The largest difference between two renders of the same size, sample by sample on every channel.
inline float largestDifference(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max(largest, std::abs(a.getSample(ch, i) - b.getSample(ch, i)));
    return largest;
}

inline bool allFinite(const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (!std::isfinite(b.getSample(ch, i)))
                return false;
    return true;
}
} // namespace render_measure
