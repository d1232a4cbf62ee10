/*
 * Maps a scale index to its ascending semitone intervals through one table built on first use and
 * kept for the program's life, so the returned reference stays valid.
 */
#include "generation/ScaleIntervals.h"

#include <array>
#include <cstddef>

const std::vector<int>& scaleIntervals(int scaleIndex)
{
    // The row order defines the index numbering; both minor rows hold the same intervals.
    static const std::array<std::vector<int>, 12> rows { {
        { 0, 2, 4, 5, 7, 9, 11 },                 // Major
        { 0, 2, 3, 5, 7, 8, 10 },                 // Minor
        { 0, 1, 4, 5, 7, 8, 11 },                 // Biharmonic
        { 0, 3, 5, 7, 10 },                       // Minor Pentatonic
        { 0, 2, 4, 7, 9 },                        // Major Pentatonic
        { 0, 2, 3, 5, 7, 8, 10 },                 // Natural Minor (Aeolian)
        { 0, 2, 3, 5, 7, 9, 10 },                 // Dorian
        { 0, 1, 3, 5, 7, 8, 10 },                 // Phrygian
        { 0, 1, 3, 5, 6, 8, 10 },                 // Locrian
        { 0, 3, 5, 6, 7, 10 },                    // Blues
        { 0, 2, 4, 6, 8, 10 },                    // Hexatonic
        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, // Chromatic
    } };

    if (scaleIndex < 0 || scaleIndex >= static_cast<int>(rows.size()))
        return rows.back();

    return rows[static_cast<std::size_t>(scaleIndex)];
}
