#include "core/XmlNestingDepth.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

// The scan below is only as right as its copy of the parser's steps. When JUCE moves on, read
// juce_XmlDocument.cpp of the new version against every step here (and the tests' cases), then
// raise these numbers to it.
static_assert(JUCE_MAJOR_VERSION == 7 && JUCE_MINOR_VERSION == 0 && JUCE_BUILDNUMBER == 5,
              "XmlNestingDepth follows JUCE 7.0.5's XML parser step by step: re-read this JUCE's "
              "juce_XmlDocument.cpp against the scan before building with it");

// Each step below repeats what juce::XmlDocument (juce_XmlDocument.cpp, JUCE 7.0.5) does at
// the same point, with the same character-pointer operations, so the two read a text alike:
// skipNextWhiteSpace, readQuotedString, readEntity, readNextElement and readChildElements keep
// the parser's names. Where the parser recurses into an element's children, the scan counts a
// level instead; only an entity's replacement text is scanned by a nested scanner, and that
// text holds no semicolon, so it cannot nest a further one.
namespace
{
using Text = juce::String::CharPointerType;

// The parser's identifier characters: letters, digits, '_', '-', ':' and '.'.
bool isIdentifierChar(juce::juce_wchar c) noexcept
{
    static const juce::uint32 legalChars[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };

    if (static_cast<int>(c) < static_cast<int>(std::size(legalChars)) * 32)
        return (legalChars[c >> 5] & (1u << (c & 31))) != 0;
    return juce::CharacterFunctions::isLetterOrDigit(c) || c == '_' || c == '-' || c == ':' || c == '.';
}

Text endOfToken(Text p) noexcept
{
    while (isIdentifierChar(*p))
        ++p;
    return p;
}

class NestingScan
{
public:
    NestingScan(Text text, int maxDepth, int startDepth, bool isEntityText)
        : input(text),
          limit(maxDepth),
          depth(startDepth),
          deepest(startDepth),
          insideEntity(isEntityText),
          lastSemicolon(std::strrchr(text.getAddress(), ';'))
    {
    }

    // parseDocumentElement: the header, the document type declaration, one root element.
    int scanDocument()
    {
        if (input.isEmpty())
            return 0;

        skipNextWhiteSpace();
        if (juce::CharacterFunctions::compareUpTo(input, juce::CharPointer_ASCII("<?xml"), 5) == 0)
        {
            const auto headerEnd = juce::CharacterFunctions::find(input, juce::CharPointer_ASCII("?>"));
            if (headerEnd.isEmpty())
                return 0;
            input = headerEnd + 2;
            skipNextWhiteSpace();
        }

        if (juce::CharacterFunctions::compareUpTo(input, juce::CharPointer_ASCII("<!DOCTYPE"), 9) == 0)
        {
            hasDocumentType = true;
            input += 9;
            for (int open = 1; open > 0;)
            {
                const auto c = readNextChar();
                if (outOfData)
                    return 0;
                if (c == '<')
                    ++open;
                else if (c == '>')
                    --open;
            }
        }

        if (readNextElement() == Element::withChildren)
            readChildElements(0);
        return result();
    }

    // The parser's loop over an entity's replacement text: elements until one cannot be read.
    int scanElementSequence()
    {
        const int startDepth = depth;
        for (;;)
        {
            const auto element = readNextElement();
            if (element == Element::none || stopped())
                break;
            if (element == Element::withChildren)
                readChildElements(startDepth);
        }
        return result();
    }

private:
    enum class Element
    {
        none,        // the parser returns no element
        closed,      // an element without children (or cut short): the level is left again
        withChildren // an element whose children follow: one level deeper
    };

    int result() const { return std::min(deepest, limit + 1); }
    bool stopped() const { return deepest > limit; }
    void cannotFollow() { deepest = limit + 1; }

    void reach(int level) { deepest = std::max(deepest, level); }

    juce::juce_wchar readNextChar() noexcept
    {
        const auto c = input.getAndAdvance();
        if (c == 0)
        {
            outOfData = true;
            --input;
        }
        return c;
    }

    // The parser searches for the next semicolon afresh at every '&'; a text of many '&'s
    // without one would make that quadratic, so the last semicolon is found once.
    int indexOfSemicolon() const
    {
        if (lastSemicolon == nullptr || input.getAddress() > lastSemicolon)
            return -1;
        return input.indexOf(static_cast<juce::juce_wchar>(';'));
    }

    void skipNextWhiteSpace()
    {
        for (;;)
        {
            input.incrementToEndOfWhitespace();
            if (input.isEmpty())
            {
                outOfData = true;
                break;
            }
            if (*input == '<')
            {
                if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                {
                    input += 4;
                    const auto closeComment = input.indexOf(juce::CharPointer_ASCII("-->"));
                    if (closeComment < 0)
                    {
                        outOfData = true;
                        break;
                    }
                    input += closeComment + 3;
                    continue;
                }
                if (input[1] == '?')
                {
                    input += 2;
                    const auto closeBracket = input.indexOf(juce::CharPointer_ASCII("?>"));
                    if (closeBracket < 0)
                    {
                        outOfData = true;
                        break;
                    }
                    input += closeBracket + 2;
                    continue;
                }
            }
            break;
        }
    }

    // Moves past one entity reference. Returns the name of a named entity other than the five
    // built-in ones (the parser's replacement text for it when no type declaration defines it),
    // else nothing.
    std::optional<juce::String> readEntity()
    {
        ++input;

        if (input.compareIgnoreCaseUpTo(juce::CharPointer_ASCII("amp;"), 4) == 0)
            input += 4;
        else if (input.compareIgnoreCaseUpTo(juce::CharPointer_ASCII("quot;"), 5) == 0)
            input += 5;
        else if (input.compareIgnoreCaseUpTo(juce::CharPointer_ASCII("apos;"), 5) == 0)
            input += 5;
        else if (input.compareIgnoreCaseUpTo(juce::CharPointer_ASCII("lt;"), 3) == 0)
            input += 3;
        else if (input.compareIgnoreCaseUpTo(juce::CharPointer_ASCII("gt;"), 3) == 0)
            input += 3;
        else if (*input == '#')
            readCharacterReference();
        else
        {
            const auto nameStart = input;
            const auto closingSemicolon = indexOfSemicolon();
            if (closingSemicolon < 0)
            {
                outOfData = true;
                return std::nullopt;
            }
            input += closingSemicolon + 1;
            return juce::String(nameStart, static_cast<size_t>(closingSemicolon));
        }
        return std::nullopt;
    }

    void readCharacterReference()
    {
        ++input;
        if (*input == 'x' || *input == 'X')
        {
            ++input;
            int numChars = 0;
            while (input[0] != ';')
            {
                // The parser steps over the character that ends the digits, even the text's end.
                if (input[0] == 0)
                {
                    cannotFollow();
                    return;
                }
                if (juce::CharacterFunctions::getHexDigitValue(input[0]) < 0 || ++numChars > 8)
                    break;
                ++input;
            }
            ++input;
        }
        else if (input[0] >= '0' && input[0] <= '9')
        {
            int numChars = 0;
            for (;;)
            {
                const auto c = input[0];
                if (c == 0)
                    return;
                if (c == ';')
                    break;
                if (++numChars > 12)
                    break;
                ++input;
            }
            ++input;
        }
    }

    // An attribute value never holds markup, whatever its entities stand for.
    void readQuotedString()
    {
        const auto quote = readNextChar();
        while (!outOfData && !stopped())
        {
            const auto c = readNextChar();
            if (c == quote)
                break;
            --input;

            if (c == '&')
            {
                readEntity();
            }
            else
            {
                for (;;)
                {
                    const auto character = *input;
                    if (character == quote)
                    {
                        ++input;
                        return;
                    }
                    if (character == '&')
                        break;
                    if (character == 0)
                    {
                        outOfData = true;
                        break;
                    }
                    ++input;
                }
            }
        }
    }

    // The start tag of one element at the level below `depth`, with its attributes.
    Element readNextElement()
    {
        skipNextWhiteSpace();
        if (outOfData || *input != '<')
            return Element::none;

        ++input;
        auto endOfName = endOfToken(input);
        if (endOfName == input)
        {
            skipNextWhiteSpace();
            endOfName = endOfToken(input);
            if (endOfName == input)
                return Element::none;
        }

        reach(depth + 1);
        if (stopped())
            return Element::none;
        input = endOfName;

        for (;;)
        {
            skipNextWhiteSpace();
            const auto c = *input;
            if (c == '/' && input[1] == '>')
            {
                input += 2;
                return Element::closed;
            }
            if (c == '>')
            {
                ++input;
                ++depth;
                return Element::withChildren;
            }
            if (!isIdentifierChar(c))
                return Element::closed;

            input = endOfToken(input);
            skipNextWhiteSpace();
            if (readNextChar() != '=')
                return Element::closed;
            skipNextWhiteSpace();
            if (*input != '"' && *input != '\'')
                return Element::closed;
            readQuotedString();
            if (stopped())
                return Element::none;
        }
    }

    // The children of every element opened at a level above `floor`, until that level is
    // left again. A "break" of the parser's loop closes the current element.
    void readChildElements(int floor)
    {
        while (depth > floor && !stopped())
        {
            const auto preWhitespaceInput = input;
            skipNextWhiteSpace();
            if (outOfData)
            {
                --depth;
                continue;
            }

            if (*input == '<')
            {
                if (input[1] == '/')
                {
                    const auto closeTag = input.indexOf(static_cast<juce::juce_wchar>('>'));
                    if (closeTag >= 0)
                        input += closeTag + 1;
                    --depth;
                }
                else if (input[1] == '!'
                         && juce::CharacterFunctions::compareUpTo(input + 2,
                                                                  juce::CharPointer_ASCII("[CDATA["), 7)
                                == 0)
                {
                    input += 9;
                    skipCdata();
                }
                else if (readNextElement() == Element::none)
                {
                    --depth;
                }
            }
            else
            {
                input = preWhitespaceInput;
                if (!readCharacterBlock())
                    --depth;
                else if (input == preWhitespaceInput)
                    cannotFollow(); // nothing was read: the parser would take this step for ever
            }
        }
    }

    void skipCdata()
    {
        for (;;)
        {
            const auto c = *input;
            if (c == 0)
            {
                outOfData = true;
                return;
            }
            if (c == ']' && input[1] == ']' && input[2] == '>')
            {
                input += 3;
                return;
            }
            ++input;
        }
    }

    // Text up to the next markup that is no comment. False where the parser leaves the
    // element's children (the end of the text, an unterminated comment).
    bool readCharacterBlock()
    {
        for (;;)
        {
            const auto c = *input;
            if (c == '<')
            {
                if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                {
                    input += 4;
                    const auto closeComment = input.indexOf(juce::CharPointer_ASCII("-->"));
                    if (closeComment < 0)
                    {
                        outOfData = true;
                        return false;
                    }
                    input += closeComment + 3;
                    continue;
                }
                return true;
            }
            if (c == 0)
            {
                outOfData = true;
                return false;
            }

            if (c == '&')
            {
                if (const auto name = readEntity())
                    scanEntityText(*name);
                if (stopped())
                    return false;
            }
            else
            {
                while (*input != '<' && *input != '&' && *input != 0)
                    ++input;
            }
        }
    }

    // The parser reads a replacement text that starts with '<' as elements at this level.
    void scanEntityText(const juce::String& name)
    {
        // A declared entity may stand for any markup; inside a replacement text no entity
        // can be closed (it holds no semicolon), so none is expected there.
        if (hasDocumentType || insideEntity)
        {
            cannotFollow();
            return;
        }
        if (name.startsWithChar('<') && name[1] != 0)
            reach(NestingScan(name.getCharPointer(), limit, depth, true).scanElementSequence());
    }

    Text input;
    const int limit;
    int depth;
    int deepest;
    const bool insideEntity;
    const char* const lastSemicolon;
    bool outOfData = false;
    bool hasDocumentType = false;
};
} // namespace

int XmlNestingDepth::measure(const juce::String& xmlText, int limit)
{
    return NestingScan(xmlText.getCharPointer(), std::max(limit, 0), 0, false).scanDocument();
}
