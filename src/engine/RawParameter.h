#pragma once

#include <atomic>
#include <cmath>

// One parameter's plain value where the parameter tree keeps it, read without a lock. A host's
// automation can carry NaN (the framework's VST3 client passes normalised values through
// unchecked), and one non-finite value taken into the engine would go on sounding through its
// smoothers, filters and followers: load() reads such a value as the parameter's default until a
// finite value comes. The plug-in's parameters already store their default for a NaN and clamp
// an infinity into their range; this keeps the engine safe on its own, whatever feeds it.
struct RawParameter
{
    std::atomic<float>* value = nullptr;
    float fallback = 0.0f;

    float load() const noexcept
    {
        const float v = value->load();
        return std::isfinite(v) ? v : fallback;
    }
};

// The three ways the engine reads a parameter: a switch is on above 0.5, a choice or count is its
// value truncated to an integer, anything else its plain value.
inline bool isOn(const RawParameter& p) noexcept
{
    return p.load() > 0.5f;
}
inline int asIndex(const RawParameter& p) noexcept
{
    return static_cast<int>(p.load());
}
inline float plain(const RawParameter& p) noexcept
{
    return p.load();
}
