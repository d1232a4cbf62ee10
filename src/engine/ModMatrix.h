#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One modulation routing: source 0 LFO 1, 1 LFO 2, 2 envelope 1, 3 envelope 2.
struct ModRouting
{
    int source = 0;
    juce::String targetId;
    float depth = 0.0f;
};

// The processor's routing list. The knobs edit `routings` in place under `lock`; every
// reader and writer holds `lock`. At most one routing per (source, target), never an
// empty target, insertion order kept.
class ModMatrix
{
public:
    ModMatrix() = default;
    ModMatrix(const ModMatrix&) = delete;
    ModMatrix& operator=(const ModMatrix&) = delete;

    // Replaces every routing of the source by {source, targetId, depth}, or by none when
    // targetId is empty.
    void setSingleRouting(int source, const juce::String& targetId, float depth);

    // A copy of the routings that drive targetId, in list order.
    std::vector<ModRouting> getRoutingsFor(const juce::String& targetId) const;

    // Calls visit(const ModRouting&) for each routing of targetId, in list order, under the
    // lock. For the audio thread: no copy, so no allocation. The visitor must not lock
    // anything else.
    template <typename Visitor>
    void forEachRoutingFor(const juce::String& targetId, Visitor&& visit) const
    {
        const juce::ScopedLock sl(lock);
        for (const auto& routing : routings)
            if (routing.targetId == targetId)
                visit(routing);
    }

    std::vector<ModRouting> routings;
    juce::CriticalSection lock;
};
