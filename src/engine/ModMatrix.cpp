#include "engine/ModMatrix.h"

#include <algorithm>

void ModMatrix::setSingleRouting(int source, const juce::String& targetId, float depth)
{
    const juce::ScopedLock sl(lock);
    routings.erase(std::remove_if(routings.begin(), routings.end(),
                                  [source](const ModRouting& r) { return r.source == source; }),
                   routings.end());
    if (targetId.isNotEmpty())
        routings.push_back({ source, targetId, depth });
}

std::vector<ModRouting> ModMatrix::getRoutingsFor(const juce::String& targetId) const
{
    std::vector<ModRouting> result;
    forEachRoutingFor(targetId, [&result](const ModRouting& r) { result.push_back(r); });
    return result;
}
