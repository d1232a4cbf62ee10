#include "core/Utf8Text.h"

#include <cstdint>
#include <limits>

namespace
{
bool isContinuation(std::uint8_t byte) noexcept
{
    return (byte & 0xc0u) == 0x80u;
}

// The length of the character a lead byte starts, with the range its second byte must lie in:
// narrowing the second byte is what rules out overlong forms (E0 80..9F, F0 80..8F), surrogates
// (ED A0..BF) and code points above U+10FFFF (F4 90..BF). Zero for a byte that starts none: a
// continuation byte, C0 and C1 (overlong two-byte forms), F5..FF (beyond U+10FFFF, the old five-
// and six-byte forms among them) and NUL.
struct Lead
{
    int length;
    std::uint8_t secondLow, secondHigh;
};

Lead leadOf(std::uint8_t byte) noexcept
{
    if (byte >= 0x01u && byte <= 0x7fu)
        return { 1, 0, 0 };
    if (byte >= 0xc2u && byte <= 0xdfu)
        return { 2, 0x80u, 0xbfu };
    if (byte == 0xe0u)
        return { 3, 0xa0u, 0xbfu };
    if (byte == 0xedu)
        return { 3, 0x80u, 0x9fu };
    if (byte >= 0xe1u && byte <= 0xefu)
        return { 3, 0x80u, 0xbfu };
    if (byte == 0xf0u)
        return { 4, 0x90u, 0xbfu };
    if (byte == 0xf4u)
        return { 4, 0x80u, 0x8fu };
    if (byte >= 0xf1u && byte <= 0xf3u)
        return { 4, 0x80u, 0xbfu };
    return { 0, 0, 0 };
}
} // namespace

namespace Utf8Text
{
bool isWellFormed(const char* bytes, size_t length) noexcept
{
    if (length > 0 && bytes == nullptr)
        return false;
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes);
    size_t i = 0;
    while (i < length)
    {
        const auto lead = leadOf(b[i]);
        if (lead.length == 0 || length - i < static_cast<size_t>(lead.length))
            return false;
        if (lead.length > 1 && (b[i + 1] < lead.secondLow || b[i + 1] > lead.secondHigh))
            return false;
        for (int k = 2; k < lead.length; ++k)
            if (!isContinuation(b[i + static_cast<size_t>(k)]))
                return false;
        i += static_cast<size_t>(lead.length);
    }
    return true;
}

std::optional<juce::String> decode(const char* bytes, size_t length)
{
    if (length > static_cast<size_t>(std::numeric_limits<int>::max()) || !isWellFormed(bytes, length))
        return std::nullopt;
    if (length == 0)
        return juce::String();
    return juce::String::fromUTF8(bytes, static_cast<int>(length));
}
} // namespace Utf8Text
