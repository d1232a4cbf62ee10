#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

// Bytes from outside (a folder's file names, a host's state, a preset file, the preferences
// file) made into text only once they are known to be well-formed UTF-8. The framework's UTF-8
// reading trusts its input: it sizes a text by the characters it decodes but copies the raw
// bytes, so an overlong NUL (C0 80) makes it write past the block it allocated, and a lead byte
// at the very end of a range makes it read past the range. Also text cut to a number of UTF-8
// bytes, for names that must fit a byte limit. Any thread; allocates only the text.
namespace Utf8Text
{
// Whether the `length` bytes are well-formed UTF-8 as RFC 3629 defines it: each character in
// its shortest form, no UTF-16 surrogate (D800..DFFF), nothing above U+10FFFF, no sequence cut
// short, and no NUL byte.
bool isWellFormed(const char* bytes, size_t length) noexcept;

// The text the `length` bytes spell, when they are well-formed; none otherwise.
std::optional<juce::String> decode(const char* bytes, size_t length);

// The longest start of `text` whose UTF-8 form takes at most `maxBytes` bytes: the text is cut
// between two characters (code points), never inside one. The whole text when it fits.
juce::String cutToBytes(const juce::String& text, size_t maxBytes);
} // namespace Utf8Text
