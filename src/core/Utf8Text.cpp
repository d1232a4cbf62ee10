#include "core/Utf8Text.h"

#include <cstdint>
#include <limits>

namespace
{
bool isContinuation(std::uint8_t byte) noexcept
{
    return (byte & 0xc0u) == 0x80u;
}

// The well-formed byte sequences of RFC 3629 (its table in section 4), by lead byte: the length of
// the character a lead byte starts, with the range its second byte must lie in. Narrowing the
// second byte is what rules out overlong forms (E0 80..9F, F0 80..8F), surrogates (ED A0..BF)
// and code points above U+10FFFF (F4 90..BF). A byte in no row starts no character: a
// continuation byte, C0 and C1 (overlong two-byte forms), F5..FF (beyond U+10FFFF, the old five-
// and six-byte forms among them) and NUL.
struct Lead
{
    std::uint8_t first, last;
    int length;
    std::uint8_t secondLow, secondHigh;
};

constexpr Lead leads[] = {
    { 0x01, 0x7f, 1, 0x00, 0x00 }, { 0xc2, 0xdf, 2, 0x80, 0xbf }, { 0xe0, 0xe0, 3, 0xa0, 0xbf },
    { 0xe1, 0xec, 3, 0x80, 0xbf }, { 0xed, 0xed, 3, 0x80, 0x9f }, { 0xee, 0xef, 3, 0x80, 0xbf },
    { 0xf0, 0xf0, 4, 0x90, 0xbf }, { 0xf1, 0xf3, 4, 0x80, 0xbf }, { 0xf4, 0xf4, 4, 0x80, 0x8f },
};

// The row of a lead byte; a row of length 0 for a byte that starts no character.
Lead leadOf(std::uint8_t byte) noexcept
{
    for (const auto& lead : leads)
        if (byte >= lead.first && byte <= lead.last)
            return lead;
    return { 0, 0, 0, 0, 0 };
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

juce::String cutToBytes(const juce::String& text, size_t maxBytes)
{
    if (text.getNumBytesAsUTF8() <= maxBytes)
        return text;
    // The byte just past the limit starts a character, or the cut moves back to the start of the
    // character it lies in.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.toRawUTF8());
    size_t end = maxBytes;
    while (end > 0 && isContinuation(bytes[end]))
        --end;
    return juce::String::fromUTF8(text.toRawUTF8(), static_cast<int>(end));
}
} // namespace Utf8Text
