#pragma once

#include <vector>

// Semitones above the root that belong to scale `scaleIndex` ("keyOverrideScale" order),
// ascending. Any index outside the table yields the chromatic row.
const std::vector<int>& scaleIntervals(int scaleIndex);
