#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <vector>

// A host's render of a song, block by block, for any processor (our own or a bundle instance made
// through JUCE's VST3 hosting): each block's length and what the play head reports at its first
// sample. Message thread; the processor is driven as a host's audio thread would drive it.
namespace host_render
{
struct Block
{
    int samples = 0;
    bool playing = false;
    double ppq = 0.0; // quarter notes at the block's first sample
};

// Answers with the block being played, at a fixed tempo.
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying(block.playing);
        info.setBpm(bpm);
        info.setPpqPosition(block.ppq);
        return info;
    }

    Block block;
    double bpm = 120.0;
};

// `count` blocks with the transport stopped at the song start.
inline std::vector<Block> stopped(int count, int samples)
{
    return std::vector<Block>(static_cast<size_t>(count), Block { samples, false, 0.0 });
}

// The transport playing from `ppq` for `total` samples in blocks of `samples` (the last one
// shorter), the position moving on with each block at the tempo.
inline std::vector<Block> playingFrom(double ppq, int total, int samples, double sampleRate, double bpm)
{
    std::vector<Block> blocks;
    for (int done = 0; done < total; done += samples)
        blocks.push_back({ std::min(samples, total - done), true, ppq + bpm / 60.0 * done / sampleRate });
    return blocks;
}

inline std::vector<Block> operator+(std::vector<Block> a, const std::vector<Block>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Plays the blocks through the processor and returns the left channel from the first playing
// block at or after the song start (position 0) on: what a host's bounce of the song holds.
inline std::vector<float> songFrom(juce::AudioProcessor& processor, const std::vector<Block>& blocks,
                                   double bpm = 120.0)
{
    ScriptedPlayHead head;
    head.bpm = bpm;
    processor.setPlayHead(&head);
    std::vector<float> song;
    bool started = false;
    for (const auto& block : blocks)
    {
        head.block = block;
        juce::AudioBuffer<float> buffer(2, block.samples);
        juce::MidiBuffer midi;
        processor.processBlock(buffer, midi);
        started = started || (block.playing && block.ppq >= 0.0);
        if (started)
            song.insert(song.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + block.samples);
    }
    processor.setPlayHead(nullptr);
    return song;
}

// The largest level difference in dB between the two renders' windows of `window` samples,
// over the windows where either is above -60 dB.
inline double largestWindowDifferenceDb(const std::vector<float>& a, const std::vector<float>& b, int window)
{
    const auto rmsOf = [window](const std::vector<float>& x, size_t from) {
        double sum = 0.0;
        for (size_t i = from; i < from + static_cast<size_t>(window); ++i)
            sum += static_cast<double>(x[i]) * x[i];
        return std::sqrt(sum / window);
    };
    double largest = 0.0;
    const size_t length = std::min(a.size(), b.size());
    for (size_t from = 0; from + static_cast<size_t>(window) <= length; from += static_cast<size_t>(window))
    {
        const double ra = rmsOf(a, from), rb = rmsOf(b, from);
        if (std::max(ra, rb) < 0.001)
            continue;
        const double db = (ra > 0.0 && rb > 0.0) ? std::abs(20.0 * std::log10(ra / rb)) : 120.0;
        largest = std::max(largest, db);
    }
    return largest;
}
} // namespace host_render
