#pragma once

#include "generation/GenreProfile.h"
#include "generation/PatchAccess.h"
#include "generation/Randomizer.h"

#include <juce_core/juce_core.h>

#include <map>
#include <utility>
#include <vector>

// A parameter store for the randomizer's tests: plain values by ID plus a log of every write
// and every routing rebuild, in order. IDs it was not given read as 0 (switches off).
class TestPatch : public PatchAccess
{
public:
    TestPatch()
    {
        values["patternLength"] = 64.0f;
        values["osc1Enabled"] = 1.0f;
        values["subOctave"] = 1.0f;
    }

    float getPlainValue(const juce::String& id) const override
    {
        const auto it = values.find(id);
        return it == values.end() ? 0.0f : it->second;
    }

    void setPlainValue(const juce::String& id, float plainValue) override
    {
        values[id] = plainValue;
        writes.emplace_back(id, plainValue);
    }

    void rebuildModRoutings() override
    {
        ++rebuilds;
        writes.emplace_back("<rebuild>", 0.0f);
    }

    void set(const juce::String& id, float plainValue) { values[id] = plainValue; }

    std::map<juce::String, float> values;
    std::vector<std::pair<juce::String, float>> writes;
    int rebuilds = 0;
};

namespace RandomizerTesting
{
inline const std::vector<juce::String>& lockIds()
{
    static const std::vector<juce::String> ids { "masterLocked", "filterLocked",  "osc1Locked", "osc2Locked",
                                                 "subLocked",    "limiterLocked", "seqLocked",  "modLocked" };
    return ids;
}

inline GenreProfile genre(int index)
{
    return getGenreProfiles()[static_cast<size_t>(index)];
}

// Runs one pass with a generator seeded (or positioned) as given; returns the generator's end state.
inline juce::int64 randomize(TestPatch& patch, const GenreProfile& profile, int genreIndex,
                             Randomizer::Scope scope, juce::Random random)
{
    Randomizer(patch, random).run(profile, genreIndex, scope);
    return random.getSeed();
}

inline juce::Random advanced(juce::int64 seed, int draws)
{
    juce::Random random(seed);
    for (int i = 0; i < draws; ++i)
        random.nextInt();
    return random;
}

// Number of draws that lead from one generator state to another (-1 if not within the bound).
inline int drawsBetween(juce::int64 from, juce::int64 to, int bound = 20000)
{
    juce::Random random(from);
    for (int n = 0; n <= bound; ++n)
    {
        if (random.getSeed() == to)
            return n;
        random.nextInt();
    }
    return -1;
}
} // namespace RandomizerTesting
