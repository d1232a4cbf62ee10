// Prints every factory preset: a header per preset, then id=value in the map's order.
#include "generation/FactoryPresetList.h"

#include <cstdio>

int main()
{
    const auto presets = getFactoryPresets();
    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& preset = presets[i];
        std::printf("[%zu] %s (%s)\n", i, preset.name.toRawUTF8(), preset.genre.toRawUTF8());
        for (const auto& [id, value] : preset.values)
            std::printf("%s=%.9g\n", id.toRawUTF8(), static_cast<double>(value));
    }
    return 0;
}
