#pragma once

#include "generation/FactoryPreset.h"

#include <vector>

// The 30 factory presets, six per genre in genre order, generated with fixed seeds.
std::vector<FactoryPreset> getFactoryPresets();
