#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Fractional delay line of up to half a second, read with linear interpolation.
struct LatencyLine
{
    std::vector<float> buffer; // empty until prepared; then passes input through
    int32_t writeIndex = 0;
    float delaySamples = 0.0f;

    // Allocates ceil(0.5 * sr) + 4 zeroed samples; the delay setting stays. Not real-time safe.
    void prepare(double newSampleRate);
    double sampleRate() const noexcept { return rate; }

    // Empties the line as prepare does, without allocating: zeros from the write index 0 on.
    void clear() noexcept
    {
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        writeIndex = 0;
    }

    // Delay in milliseconds, negative taken as 0.
    void setDelayMs(float milliseconds) noexcept;

    // Writes one sample and returns the delayed one.
    float process(float input) noexcept;

    // The line seen from a run of samples at one delay: the read position keeps the same
    // offset behind the write position and the same fraction, so they are worked out once.
    // process() on a Tap gives what process() on the line would, sample for sample; finish()
    // hands the write position back.
    struct Tap
    {
        float* data = nullptr;
        int32_t size = 0;
        int32_t writeIndex = 0;
        int32_t back = 0; // the first read index lies this far behind the write index
        float frac = 0.0f;

        float process(float input) noexcept
        {
            if (size == 0)
                return input;
            data[writeIndex] = input;
            int32_t i0 = writeIndex - back;
            if (i0 < 0)
                i0 += size;
            const int32_t i1 = i0 + 1 < size ? i0 + 1 : 0;
            const float y = data[i0] + (data[i1] - data[i0]) * frac;
            writeIndex = writeIndex + 1 < size ? writeIndex + 1 : 0;
            return y;
        }

        void finish(LatencyLine& line) const noexcept { line.writeIndex = writeIndex; }
    };

    Tap tap() noexcept;

private:
    double rate = 44100.0;
};

inline void LatencyLine::setDelayMs(float milliseconds) noexcept
{
    delaySamples = static_cast<float>(static_cast<double>(std::max(0.0f, milliseconds)) * 0.001 * rate);
}

inline LatencyLine::Tap LatencyLine::tap() noexcept
{
    Tap t;
    if (buffer.empty())
        return t;
    t.data = buffer.data();
    t.size = static_cast<int32_t>(buffer.size());
    t.writeIndex = writeIndex;
    // The read position of process(), for this write index: r = w - d, wrapped.
    const float d = std::min(static_cast<float>(t.size - 2), std::max(0.0f, delaySamples));
    double r = static_cast<double>(writeIndex) - static_cast<double>(d);
    if (r < 0.0)
        r += static_cast<double>(t.size);
    auto i0 = static_cast<int32_t>(r);
    t.frac = static_cast<float>(r - static_cast<double>(i0));
    if (i0 >= t.size)
        i0 -= t.size;
    // w - d is exact in double, so every later sample's position is this one moved on by one.
    t.back = writeIndex - i0;
    if (t.back < 0)
        t.back += t.size;
    return t;
}

inline float LatencyLine::process(float input) noexcept
{
    if (buffer.empty())
        return input;

    const auto size = static_cast<int32_t>(buffer.size());
    float* const data = buffer.data();
    data[writeIndex] = input;

    const float d = std::min(static_cast<float>(size - 2), std::max(0.0f, delaySamples));

    // In double: a tiny negative position plus the length would round up to the length in float.
    double r = static_cast<double>(writeIndex) - static_cast<double>(d);
    if (r < 0.0)
        r += static_cast<double>(size);

    auto i0 = static_cast<int32_t>(r);
    const auto frac = static_cast<float>(r - static_cast<double>(i0));
    if (i0 >= size) // a position too close below 0 for even double to keep apart from the length
        i0 -= size;
    const int32_t i1 = i0 + 1 < size ? i0 + 1 : 0;
    const float y = data[i0] + (data[i1] - data[i0]) * frac;

    writeIndex = writeIndex + 1 < size ? writeIndex + 1 : 0;
    return y;
}
