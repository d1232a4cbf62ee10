#pragma once

// Item texts of the choice parameters. A choice is stored, saved and generated as its index,
// so the order of every list is part of the saved state: append nothing, reorder nothing.
namespace ChoiceLists
{
inline constexpr const char* waveforms[] { "Saw", "Square", "Sine", "Triangle" };
inline constexpr const char* subWaveforms[] { "Sine", "Triangle" };
inline constexpr const char* subOctaves[] { "-2", "-1", "0" };

// Source routes: 0 straight to the output, 1 into filter A, 2 into filter B.
inline constexpr const char* routes[] { "None", "A", "B" };

// Note lengths of the synced oscillator delays and the synced LFO rates.
inline constexpr const char* syncRates[] { "32/1", "16/1", "8/1", "4/1",  "2/1", "1/1",
                                           "1/2",  "1/4",  "1/8", "1/16", "1/32" };

// 2, 4 or 8 steps per beat.
inline constexpr const char* seqRates[] { "1/8", "1/16", "1/32" };

inline constexpr const char* lfoWaveforms[] { "Sine",   "Triangle",      "Saw",           "Saw Down",
                                              "Square", "Sample & Hold", "Smooth Random", "Custom" };
} // namespace ChoiceLists
