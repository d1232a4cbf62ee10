/*
 * Keeps the routing list under `lock`, mirrors it into three RoutingSnapshot slots and hands the
 * newest one to the audio thread through atomic exchanges on publishedSlot. Each editing or
 * reading call first catches the list up with the route-parameter pairs, then changes the list and
 * publishes. snapshotForBlock takes a slot only when freshBit is set, and patches moved pairs into
 * that slot itself.
 */
#include "engine/ModMatrix.h"

#include <algorithm>

namespace
{
using Route = RoutingSnapshot::Route;

std::uint64_t packed(const Route& route) noexcept
{
    // The target sits in the high 32 bits and the depth bits in the low 32, so one 64-bit atomic
    // holds a whole pair and one compare shows a move. Target 3 with depth bits d packs to (3 <<
    // 32) | d.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(route.target)) << 32) | route.depthBits;
}

std::vector<ModRouting>::iterator findRouting(std::vector<ModRouting>& routings, int source,
                                              const juce::String& targetId)
{
    return std::find_if(routings.begin(), routings.end(),
                        [&](const ModRouting& r) { return r.source == source && r.targetId == targetId; });
}
} // namespace

ModMatrix::ModMatrix(juce::StringArray targetIdsToApply)
    : targetIds(std::move(targetIdsToApply))
{
    // No other thread knows the list yet: the empty snapshot goes out without the lock.
    publishLocked();
}

void ModMatrix::followRouteParameters(const RouteParameterValues& values)
{
    const juce::ScopedLock sl(lock);
    routeValues = values;
    followsRouteParameters = true;
    // The list stands for the pairs as they are now; only later moves rebuild a source.
    for (int r = 0; r < RoutingSnapshot::numSources; ++r)
    {
        const auto route = currentRoute(r);
        // Every slot is stamped with the same pairs, so the first snapshotForBlock finds nothing
        // moved and rebuilds no source.
        listRoutes[static_cast<size_t>(r)].store(packed(route));
        for (auto& slot : slots)
            slot.routes[static_cast<size_t>(r)] = route;
    }
}

Route ModMatrix::currentRoute(int source) const noexcept
{
    const auto r = static_cast<size_t>(source);
    const int index = static_cast<int>(routeValues.target[r].load());
    // With five target ids, an index of 0, 5 or -1 gives target 0 (none). This keeps
    // targetIds[route.target] in replaceSourceLocked in range.
    const bool isTarget = index >= 1 && index < targetIds.size();
    return Route::of(isTarget ? index : 0, routeValues.depth[r].load());
}

bool ModMatrix::routeParametersMoved() const noexcept
{
    if (!followsRouteParameters)
        return false;
    for (int r = 0; r < RoutingSnapshot::numSources; ++r)
        if (packed(currentRoute(r)) != listRoutes[static_cast<size_t>(r)].load())
            return true;
    return false;
}

bool ModMatrix::catchUpLocked()
{
    // A cheap scan comes first. The loop then replaces only the sources whose packed pair differs,
    // and leaves publishing to the caller.
    if (!routeParametersMoved())
        return false;
    bool changed = false;
    for (int r = 0; r < RoutingSnapshot::numSources; ++r)
    {
        const auto route = currentRoute(r);
        if (packed(route) == listRoutes[static_cast<size_t>(r)].load())
            continue;
        replaceSourceLocked(r, route);
        changed = true;
    }
    return changed;
}

void ModMatrix::catchUpAndPublishLocked()
{
    if (catchUpLocked())
        publishLocked();
}

void ModMatrix::removeSourceLocked(int source)
{
    routings.erase(std::remove_if(routings.begin(), routings.end(),
                                  [source](const ModRouting& r) { return r.source == source; }),
                   routings.end());
}

void ModMatrix::replaceSourceLocked(int source, const Route& route)
{
    removeSourceLocked(source);
    // Target 0 leaves the source with no routing. listRoutes still records the pair, so the same
    // pair is not seen as moved again.
    if (route.target > 0)
        routings.push_back({ source, targetIds[route.target], route.depth() });
    if (source >= 0 && source < RoutingSnapshot::numSources)
        listRoutes[static_cast<size_t>(source)].store(packed(route));
}

void ModMatrix::publishLocked() noexcept
{
    auto& snapshot = slots[static_cast<size_t>(writerSlot)];
    snapshot.clear();
    for (const auto& routing : routings)
        snapshot.append(targetIds.indexOf(routing.targetId), routing.source, routing.depth);
    for (int r = 0; r < RoutingSnapshot::numSources; ++r)
    {
        const auto bits = listRoutes[static_cast<size_t>(r)].load();
        snapshot.routes[static_cast<size_t>(r)].target = static_cast<int>(bits >> 32);
        snapshot.routes[static_cast<size_t>(r)].depthBits = static_cast<std::uint32_t>(bits);
    }

    // Publishes the written slot with freshBit and takes back whatever was published. For example,
    // writerSlot 0 and publishedSlot 2 become publishedSlot 4 (slot 0, fresh) and writerSlot 2. A
    // published slot the block never took is overwritten next time.
    writerSlot = publishedSlot.exchange(writerSlot | freshBit, std::memory_order_acq_rel) & ~freshBit;
    revision.fetch_add(1, std::memory_order_release);
}

const RoutingSnapshot& ModMatrix::snapshotForBlock() noexcept
{
    // The block hands its old slot back without freshBit, so the writer reuses it next. For
    // example, publishedSlot 4 and blockSlot 1 become blockSlot 0 and publishedSlot 1.
    if ((publishedSlot.load(std::memory_order_acquire) & freshBit) != 0)
        blockSlot = publishedSlot.exchange(blockSlot, std::memory_order_acq_rel) & ~freshBit;

    auto& snapshot = slots[static_cast<size_t>(blockSlot)];
    if (followsRouteParameters)
    {
        for (int r = 0; r < RoutingSnapshot::numSources; ++r)
        {
            const auto route = currentRoute(r);
            auto& standsFor = snapshot.routes[static_cast<size_t>(r)];
            if (route != standsFor)
            {
                snapshot.replaceSource(r, route);
                standsFor = route;
            }
        }
    }
    return snapshot;
}

void ModMatrix::rebuildFromRouteParameters()
{
    // A list that follows no parameters has a "None" pair for every source.
    const juce::ScopedLock sl(lock);
    for (int r = 0; r < RoutingSnapshot::numSources; ++r)
        replaceSourceLocked(r, followsRouteParameters ? currentRoute(r) : Route {});
    publishLocked();
}

void ModMatrix::setSingleRouting(int source, const juce::String& targetId, float depth)
{
    const juce::ScopedLock sl(lock);
    // Catching up first puts the edit on top of the parameter-defined routings. Otherwise a
    // pending move, caught up later, would replace this source's routings, edit included.
    catchUpLocked();
    removeSourceLocked(source);
    if (targetId.isNotEmpty())
        routings.push_back({ source, targetId, depth });
    publishLocked();
}

bool ModMatrix::toggleRouting(int source, const juce::String& targetId, float depth)
{
    const juce::ScopedLock sl(lock);
    catchUpLocked();
    const auto found = findRouting(routings, source, targetId);
    const bool adding = found == routings.end();
    if (adding)
        routings.push_back({ source, targetId, depth });
    else
        routings.erase(found);
    publishLocked();
    return adding;
}

bool ModMatrix::setRoutingDepth(int source, const juce::String& targetId, float depth)
{
    const juce::ScopedLock sl(lock);
    const bool caughtUp = catchUpLocked();
    const auto found = findRouting(routings, source, targetId);
    const bool setting = found != routings.end();
    if (setting)
        found->depth = juce::jlimit(-1.0f, 1.0f, depth);
    // Publishes only on a change, so a call that finds no routing and no moved pair leaves the
    // revision as it was.
    if (caughtUp || setting)
        publishLocked();
    return setting;
}

bool ModMatrix::removeRouting(int source, const juce::String& targetId)
{
    const juce::ScopedLock sl(lock);
    const bool caughtUp = catchUpLocked();
    const auto found = findRouting(routings, source, targetId);
    const bool removing = found != routings.end();
    if (removing)
        routings.erase(found);
    if (caughtUp || removing)
        publishLocked();
    return removing;
}

std::vector<ModRouting> ModMatrix::getRoutingsFor(const juce::String& targetId)
{
    const juce::ScopedLock sl(lock);
    catchUpAndPublishLocked();
    std::vector<ModRouting> result;
    for (const auto& routing : routings)
        if (routing.targetId == targetId)
            result.push_back(routing);
    return result;
}

std::vector<ModRouting> ModMatrix::getRoutings()
{
    const juce::ScopedLock sl(lock);
    catchUpAndPublishLocked();
    return routings;
}

std::uint32_t ModMatrix::getRevision()
{
    // The lock-free check keeps the common case cheap. catchUpLocked checks again under the lock,
    // so a move another caller already caught publishes nothing.
    if (routeParametersMoved())
    {
        const juce::ScopedLock sl(lock);
        catchUpAndPublishLocked();
    }
    return revision.load(std::memory_order_acquire);
}
