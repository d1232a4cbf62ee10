#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <vector>

// One modulation routing: source 0 LFO 1, 1 LFO 2, 2 envelope 1, 3 envelope 2.
struct ModRouting
{
    int source = 0;
    juce::String targetId;
    float depth = 0.0f;
};

// The processor's routing list, shared by the audio thread (which reads it every block) and
// the message thread (the knobs and the rebuild from the route parameters, which edit it).
//
// - Every reader and writer holds `lock`, and only while it copies, searches or edits.
// - Nothing allocates while holding `lock`: edits that append make room first, and copies
//   are sized before the lock is taken, so the audio thread never waits for the allocator.
// - At most one routing per (source, target), never an empty target, insertion order kept.
// - Every edit below moves the revision, so a reader that keeps a copy (a knob) re-reads the
//   list only after an edit and takes the lock for nothing in between.
class ModMatrix
{
public:
    ModMatrix() = default;
    ModMatrix(const ModMatrix&) = delete;
    ModMatrix& operator=(const ModMatrix&) = delete;

    // Replaces every routing of the source by {source, targetId, depth}, or by none when
    // targetId is empty.
    void setSingleRouting(int source, const juce::String& targetId, float depth);

    // Removes the routing from source to targetId if there is one, else appends one with the
    // given depth. Returns true when a routing was added. Other routings keep their order.
    bool toggleRouting(int source, const juce::String& targetId, float depth);

    // Sets the depth (clamped to -1..1) of the routing from source to targetId. Returns false,
    // changing nothing, when there is no such routing.
    bool setRoutingDepth(int source, const juce::String& targetId, float depth);

    // Removes the routing from source to targetId. Returns false when there is none.
    bool removeRouting(int source, const juce::String& targetId);

    // A copy of the routings that drive targetId, in list order.
    std::vector<ModRouting> getRoutingsFor(const juce::String& targetId) const;

    // Calls visit(const ModRouting&) for each routing of targetId, in list order, under the
    // lock, without copying them. The visitor must neither allocate nor lock anything else.
    template <typename Visitor>
    void forEachRoutingFor(const juce::String& targetId, Visitor&& visit) const
    {
        const juce::ScopedLock sl(lock);
        for (const auto& routing : routings)
            if (routing.targetId == targetId)
                visit(routing);
    }

    // Moves with every edit above; read without the lock, from any thread.
    std::uint32_t getRevision() const noexcept { return revision.load(std::memory_order_acquire); }

    std::vector<ModRouting> routings;
    juce::CriticalSection lock;

private:
    // Called under the lock after each edit.
    void edited() noexcept { revision.fetch_add(1, std::memory_order_release); }

    // Makes room for one more routing, allocating outside the lock.
    void reserveForOneMore();

    std::atomic<std::uint32_t> revision { 0 };
};
