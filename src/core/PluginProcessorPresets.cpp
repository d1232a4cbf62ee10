#include "core/PluginProcessor.h"

#include "generation/PatchAccess.h"
#include "generation/Randomizer.h"

namespace
{
// The randomizer's view of the processor: raw values for reads, the processor's own write
// (plain value through the range, listeners and host told, no gesture) for writes.
class ProcessorPatch : public PatchAccess
{
public:
    explicit ProcessorPatch(QuarvoAudioProcessor& p)
        : processor(p)
    {
    }

    float getPlainValue(const juce::String& id) const override
    {
        const auto* value = processor.parameters.getRawParameterValue(id);
        return value != nullptr ? value->load() : 0.0f;
    }

    void setPlainValue(const juce::String& id, float plainValue) override
    {
        processor.setParamNormalized(id, plainValue);
    }

    void rebuildModRoutings() override { processor.materializeDefaultModRoutings(); }

private:
    QuarvoAudioProcessor& processor;
};

Randomizer::Scope toRandomizerScope(QuarvoAudioProcessor::RandomizeScope scope)
{
    switch (scope)
    {
        case QuarvoAudioProcessor::RandomizeScope::Melody:
            return Randomizer::Scope::Melody;
        case QuarvoAudioProcessor::RandomizeScope::Rhythm:
            return Randomizer::Scope::Rhythm;
        case QuarvoAudioProcessor::RandomizeScope::Both:
            break;
    }
    return Randomizer::Scope::Both;
}
} // namespace

// Entries go out in the map's ID order, so the host sees the changes in that order too.
void QuarvoAudioProcessor::applyPreset(const FactoryPreset& preset)
{
    for (const auto& [id, plainValue] : preset.values)
        setParamNormalized(id, plainValue);

    // Knob-made routings go; the preset's routes (or "None") take their place.
    materializeDefaultModRoutings();
}

void QuarvoAudioProcessor::randomizePattern(RandomizeScope scope, float amount, int genreIndex)
{
    juce::ignoreUnused(amount);

    if (genreProfiles.empty())
        return;

    const int genre = genreIndex >= 0 && genreIndex < static_cast<int>(genreProfiles.size()) ? genreIndex : 0;

    ProcessorPatch patch(*this);
    Randomizer(patch, random).run(genreProfiles[static_cast<size_t>(genre)], genre, toRandomizerScope(scope));
}
