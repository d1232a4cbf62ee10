#pragma once

#include <juce_core/juce_core.h>

// How deep JUCE's XML parser (juce::XmlDocument, 7.0.5) would nest elements for a text, found
// without parsing it.
//
// The parser recurses once per nested element, so a document a few ten thousand levels deep
// overflows the stack of whatever thread parses it; a state blob or preset file is checked
// here first. The scan follows the parser's own reading of the text step by step: tags, quoted
// attribute values, comments, CDATA sections, processing instructions, the document type
// declaration and entity references in text (an unknown entity "&<a>...;" is parsed as markup),
// with the parser's quirks, so no text can hide nesting from it and nothing inside a value,
// comment or section counts as nesting. It runs in linear time without recursion.
//
// Pure functions of the text; safe on any thread.
namespace XmlNestingDepth
{
// The deepest element level the parser reaches (the root element is level 1; 0 when it
// reaches none). As soon as the scan passes `limit` it stops and returns limit + 1. It also
// returns limit + 1 for a text the parser's course cannot be followed through: one where the
// parser would loop for ever (a processing instruction followed by text inside an element),
// read past the end of the text (a character reference cut off by the end), or expand an
// entity that a document type declaration defines.
int measure(const juce::String& xmlText, int limit);

// True when the text must not be handed to the parser: it nests deeper than `limit`, or its
// parse cannot be followed (see measure).
inline bool exceeds(const juce::String& xmlText, int limit)
{
    return measure(xmlText, limit) > limit;
}
} // namespace XmlNestingDepth
