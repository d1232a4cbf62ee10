#pragma once

#include <array>
#include <cstdint>
#include <cstring>

// What the audio thread needs of the routing list for a block, in fixed room: for each
// modulation target, by its index in the list of targets, the routings that move it in list
// order, as (source, depth). Plain data; nothing here allocates.
struct RoutingSnapshot
{
    static constexpr int maxTargets = 32;
    // One routing per source and target, four sources; room to spare for sources stored
    // unchecked (outside 0..3). A target's routings beyond this are left out.
    static constexpr int maxTermsPerTarget = 8;
    static constexpr int numSources = 4;

    struct Term
    {
        int source = 0; // as stored: the arithmetic clamps it to 0..3
        float depth = 0.0f;
    };

    struct Terms
    {
        int count = 0;
        std::array<Term, maxTermsPerTarget> items {};

        const Term* begin() const noexcept { return items.data(); }
        const Term* end() const noexcept { return items.data() + count; }
    };

    // One source's route-parameter pair as the snapshot's routings of that source stand for it:
    // the target's index (0 for none) and the depth's bits, so that a NaN compares as itself.
    struct Route
    {
        int target = 0;
        std::uint32_t depthBits = 0;

        static Route of(int target, float depth) noexcept
        {
            Route route;
            route.target = target;
            std::memcpy(&route.depthBits, &depth, sizeof depth);
            return route;
        }

        float depth() const noexcept
        {
            float d = 0.0f;
            std::memcpy(&d, &depthBits, sizeof d);
            return d;
        }

        bool operator==(const Route& other) const noexcept
        {
            return target == other.target && depthBits == other.depthBits;
        }
        bool operator!=(const Route& other) const noexcept { return !(*this == other); }
    };

    std::array<Terms, maxTargets> targets {};
    std::array<Route, numSources> routes {};

    const Terms& termsFor(int target) const noexcept { return targets[static_cast<size_t>(target)]; }

    void clear() noexcept
    {
        for (auto& t : targets)
            t.count = 0;
    }

    // A target index outside 1..maxTargets - 1 (none, or not a modulation target) moves nothing.
    void append(int target, int source, float depth) noexcept
    {
        if (target <= 0 || target >= maxTargets)
            return;
        auto& t = targets[static_cast<size_t>(target)];
        if (t.count < maxTermsPerTarget)
            t.items[static_cast<size_t>(t.count++)] = { source, depth };
    }

    // What rebuilding one source from its route pair does to the list: every routing of the source
    // goes, then the pair's routing (if it names a target) comes last.
    void replaceSource(int source, const Route& route) noexcept
    {
        for (auto& t : targets)
        {
            int kept = 0;
            for (int i = 0; i < t.count; ++i)
                if (t.items[static_cast<size_t>(i)].source != source)
                    t.items[static_cast<size_t>(kept++)] = t.items[static_cast<size_t>(i)];
            t.count = kept;
        }
        append(route.target, source, route.depth());
    }
};
