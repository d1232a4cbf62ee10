#pragma once

// Waiting as the host's UI thread waits: running its loop (the plug-in's views are served there)
// until what the test waits for has happened, within a bound that only something that never
// comes reaches.

#include "UiLoop.h"

#include <chrono>

namespace HostWaits
{
// Far beyond any wait a sanitizer build needs on a loaded machine.
inline constexpr std::chrono::seconds patience { 60 };

template <typename Done>
bool runUntil(UiLoop& loop, Done&& done)
{
    return loop.runUntil(std::forward<Done>(done), patience);
}
} // namespace HostWaits
