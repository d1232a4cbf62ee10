#pragma once

#include <juce_core/juce_core.h>

#include <limits>

// Reads the integer at the start of a text: leading white space skipped, an optional sign,
// then decimal digits up to the first other character. Text without leading digits reads as 0;
// numbers beyond the int range saturate. Used for numbers that users and other programs write
// (the saved zoom, the source index in a drag description).
inline int readDecimalPrefix(const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    long long magnitude = 0;
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; *p >= '0' && *p <= '9'; ++p)
        magnitude = std::min(limit, magnitude * 10 + static_cast<long long>(*p - '0'));

    const long long value = negative ? -magnitude : magnitude;
    return static_cast<int>(
        juce::jlimit<long long>(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value));
}
