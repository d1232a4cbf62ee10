#include "engine/ModMatrix.h"

#include <algorithm>

namespace
{
std::vector<ModRouting>::iterator findRouting(std::vector<ModRouting>& routings, int source,
                                              const juce::String& targetId)
{
    return std::find_if(routings.begin(), routings.end(),
                        [&](const ModRouting& r) { return r.source == source && r.targetId == targetId; });
}
} // namespace

void ModMatrix::reserveForOneMore()
{
    for (;;)
    {
        size_t wanted = 0;
        {
            const juce::ScopedLock sl(lock);
            if (routings.size() < routings.capacity())
                return;
            wanted = std::max<size_t>(8, routings.capacity() * 2);
        }

        // Grow a copy outside the lock, then swap it in; copying the routings into reserved
        // room only shares their strings, so nothing allocates under the lock. The old storage
        // is freed after the lock is released.
        std::vector<ModRouting> grown;
        grown.reserve(wanted);
        {
            const juce::ScopedLock sl(lock);
            if (routings.size() < routings.capacity())
                return;
            if (routings.size() < wanted)
            {
                grown.assign(routings.begin(), routings.end());
                routings.swap(grown);
                return;
            }
        }
        // The list grew meanwhile: try again with its new size.
    }
}

void ModMatrix::setSingleRouting(int source, const juce::String& targetId, float depth)
{
    if (targetId.isNotEmpty())
        reserveForOneMore();

    const juce::ScopedLock sl(lock);
    routings.erase(std::remove_if(routings.begin(), routings.end(),
                                  [source](const ModRouting& r) { return r.source == source; }),
                   routings.end());
    if (targetId.isNotEmpty())
        routings.push_back({ source, targetId, depth });
    edited();
}

bool ModMatrix::toggleRouting(int source, const juce::String& targetId, float depth)
{
    reserveForOneMore();

    const juce::ScopedLock sl(lock);
    const auto found = findRouting(routings, source, targetId);
    const bool adding = found == routings.end();
    if (adding)
        routings.push_back({ source, targetId, depth });
    else
        routings.erase(found);
    edited();
    return adding;
}

bool ModMatrix::setRoutingDepth(int source, const juce::String& targetId, float depth)
{
    const juce::ScopedLock sl(lock);
    const auto found = findRouting(routings, source, targetId);
    if (found == routings.end())
        return false;
    found->depth = juce::jlimit(-1.0f, 1.0f, depth);
    edited();
    return true;
}

bool ModMatrix::removeRouting(int source, const juce::String& targetId)
{
    const juce::ScopedLock sl(lock);
    const auto found = findRouting(routings, source, targetId);
    if (found == routings.end())
        return false;
    routings.erase(found);
    edited();
    return true;
}

std::vector<ModRouting> ModMatrix::getRoutingsFor(const juce::String& targetId) const
{
    // Room for one routing per source, made before the lock is taken; a list with more matches
    // (sources stored unchecked) is copied again with room for all of them.
    std::vector<ModRouting> result;
    size_t room = 4;
    for (;;)
    {
        result.clear();
        result.reserve(room);

        const juce::ScopedLock sl(lock);
        size_t matching = 0;
        for (const auto& routing : routings)
        {
            if (routing.targetId != targetId)
                continue;
            if (result.size() < result.capacity())
                result.push_back(routing);
            ++matching;
        }
        if (matching == result.size())
            return result;
        room = matching;
    }
}
