#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// Short extracts of long renders, kept in a small file so that a later build can be checked
// against the sound of an earlier one: where notes started, the samples just after each start and
// the RMS of every short window.
//
// The file is gzip-compressed: per passage its name, its note starts, then every value in steps
// of 1e-7 (well below the 1e-5 the check allows) as the difference from the value before it, a
// zigzag varint each. Renders change little from one sample or window to the next, so the
// differences stay short.
namespace reference_renders
{
struct Passage
{
    std::string name;
    std::vector<int> noteStarts;
    // Per note start, the left channel's samples after it and then the right channel's.
    std::vector<float> samplesAfterStarts;
    // Per window, the RMS of both channels together.
    std::vector<float> windowRms;
};

inline constexpr double quantum = 1.0e-7;

namespace detail
{
inline void writeVarint(juce::OutputStream& out, uint64_t v)
{
    while (v >= 0x80)
    {
        out.writeByte(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.writeByte(static_cast<char>(v));
}

inline uint64_t readVarint(juce::InputStream& in)
{
    uint64_t v = 0;
    for (int shift = 0; shift < 64 && !in.isExhausted(); shift += 7)
    {
        const auto byte = static_cast<uint8_t>(in.readByte());
        v |= static_cast<uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0)
            break;
    }
    return v;
}

inline void writeSigned(juce::OutputStream& out, int64_t v)
{
    writeVarint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

inline int64_t readSigned(juce::InputStream& in)
{
    const uint64_t z = readVarint(in);
    return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
}

inline void writeValues(juce::OutputStream& out, const std::vector<float>& values)
{
    writeVarint(out, values.size());
    int64_t previous = 0;
    for (const float v : values)
    {
        const auto q = static_cast<int64_t>(std::llround(static_cast<double>(v) / quantum));
        writeSigned(out, q - previous);
        previous = q;
    }
}

inline std::vector<float> readValues(juce::InputStream& in)
{
    std::vector<float> values(static_cast<size_t>(readVarint(in)));
    int64_t q = 0;
    for (auto& v : values)
    {
        q += readSigned(in);
        v = static_cast<float>(static_cast<double>(q) * quantum);
    }
    return values;
}
} // namespace detail

inline bool write(const juce::File& file, const std::vector<Passage>& passages)
{
    file.deleteFile();
    juce::FileOutputStream raw(file);
    if (!raw.openedOk())
        return false;
    {
        juce::GZIPCompressorOutputStream out(raw, 9);
        detail::writeVarint(out, passages.size());
        for (const auto& p : passages)
        {
            detail::writeVarint(out, p.name.size());
            out.write(p.name.data(), p.name.size());
            detail::writeVarint(out, p.noteStarts.size());
            for (const int start : p.noteStarts)
                detail::writeVarint(out, static_cast<uint64_t>(start));
            detail::writeValues(out, p.samplesAfterStarts);
            detail::writeValues(out, p.windowRms);
        }
    }
    return raw.getStatus().wasOk();
}

inline std::vector<Passage> read(const juce::File& file)
{
    std::vector<Passage> passages;
    juce::FileInputStream raw(file);
    if (!raw.openedOk())
        return passages;
    juce::GZIPDecompressorInputStream in(raw);
    passages.resize(static_cast<size_t>(detail::readVarint(in)));
    for (auto& p : passages)
    {
        p.name.resize(static_cast<size_t>(detail::readVarint(in)));
        in.read(p.name.data(), static_cast<int>(p.name.size()));
        p.noteStarts.resize(static_cast<size_t>(detail::readVarint(in)));
        for (auto& start : p.noteStarts)
            start = static_cast<int>(detail::readVarint(in));
        p.samplesAfterStarts = detail::readValues(in);
        p.windowRms = detail::readValues(in);
    }
    return passages;
}
} // namespace reference_renders
