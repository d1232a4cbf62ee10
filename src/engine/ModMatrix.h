#pragma once

#include "engine/RawParameter.h"
#include "engine/RoutingSnapshot.h"

#include <juce_core/juce_core.h>

#include <array>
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

// Where the list finds each source's route-parameter pair: the target (an index into the list of
// targets, 0 and anything out of range meaning none) and the depth.
struct RouteParameterValues
{
    std::array<RawParameter, RoutingSnapshot::numSources> target {};
    std::array<RawParameter, RoutingSnapshot::numSources> depth {};
};

// The processor's routing list: the knobs add, re-weight and remove routings, the route
// parameters define one routing per source, and the audio thread applies them every block.
//
// Threads:
// - Writers and readers of the list (the knobs on the message thread, preset and state code on
//   whichever thread a host or the window calls it): every public function below but
//   snapshotForBlock. They hold `lock`, and only one another waits for it.
// - The audio thread calls snapshotForBlock() alone, once per block. It never takes `lock`,
//   never allocates and never waits: every edit builds a fresh RoutingSnapshot in a slot of its
//   own and publishes it with one atomic exchange, and the block picks up the newest with
//   another (three slots: one being written, one published, one in use by the block).
//
// Route parameters: whenever a source's route-parameter pair moves (host automation, a host's
// generic editor, undo, a preset), that source's routings are replaced by the one the pair
// defines, exactly as rebuildFromRouteParameters() does for all four, knob-made routings of that
// source included; the other sources are untouched. Both sides follow the parameters on their own:
// the block compares the pairs with what its snapshot stands for and rebuilds that source in the
// snapshot at once, without the lock; the list catches up at its next edit or read, the revision
// included, so the knobs see the change at their next tick.
//
// Invariants of the list: insertion order kept, at most one routing per (source, target), never an
// empty target. Every change moves the revision, so a reader that keeps a copy (a knob) re-reads
// the list only after a change.
class ModMatrix
{
public:
    // targetIds: the choices of a route target, "None" first; a routing's target is applied when
    // it is one of them (its index keys the snapshot).
    explicit ModMatrix(juce::StringArray targetIds = {});
    ModMatrix(const ModMatrix&) = delete;
    ModMatrix& operator=(const ModMatrix&) = delete;

    // Set once, before any other thread uses the list.
    void followRouteParameters(const RouteParameterValues& values);

    // Replaces every routing of each source by the one its route-parameter pair defines (none for
    // a target outside 1..the number of targets - 1), in one change.
    void rebuildFromRouteParameters();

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
    std::vector<ModRouting> getRoutingsFor(const juce::String& targetId);

    // A copy of the whole list.
    std::vector<ModRouting> getRoutings();

    // Moves with every change of the list; costs no lock while the route parameters stand still.
    std::uint32_t getRevision();

    // Audio thread only: the newest published routings, with any route pair that moved since
    // applied. Valid until the next call.
    const RoutingSnapshot& snapshotForBlock() noexcept;

    // Held by every writer and reader above; never by the audio thread.
    juce::CriticalSection lock;

private:
    RoutingSnapshot::Route currentRoute(int source) const noexcept;
    bool routeParametersMoved() const noexcept;
    // Under the lock: the sources whose pairs moved are rebuilt; true when the list changed.
    bool catchUpLocked();
    void catchUpAndPublishLocked();
    void removeSourceLocked(int source);
    void replaceSourceLocked(int source, const RoutingSnapshot::Route& route);
    // Under the lock, after every change: the revision moves and a snapshot is published.
    void publishLocked() noexcept;

    const juce::StringArray targetIds;
    RouteParameterValues routeValues;
    bool followsRouteParameters = false;

    std::vector<ModRouting> routings;
    // The pairs the list's source routings stand for, readable without the lock.
    std::array<std::atomic<std::uint64_t>, RoutingSnapshot::numSources> listRoutes {};
    std::atomic<std::uint32_t> revision { 0 };

    std::array<RoutingSnapshot, 3> slots {};
    int writerSlot = 0;                   // under the lock
    int blockSlot = 1;                    // the audio thread's
    std::atomic<int> publishedSlot { 2 }; // with freshBit when the block has not taken it yet
    static constexpr int freshBit = 4;
};
