/*
 * Tests XmlNestingDepth::measure and exceeds, which report how deeply elements nest in a text and
 * stop counting one level past a given limit. The results are checked against hand-written tables,
 * deep and misleading inputs, and juce::parseXML itself. treeDepth measures a parsed tree, nested
 * and repeated build deeply nested strings, and RandomDocuments generates seeded, partly broken
 * documents for a bulk comparison. A result above the limit means the scan gave up, and the random
 * comparison does not pass such texts to the parser.
 */
#include "core/XmlNestingDepth.h"

#include <gtest/gtest.h>

#include <string>

// The parser itself is the oracle wherever it returns a document: the deepest element of the
// parsed tree is the deepest level it reached.
namespace
{
// The limit is far above any depth in these inputs, so measure returns the true depth unless the
// scan gives up, in which case it returns roomy + 1.
constexpr int roomy = 1000;

// Counts the element plus its deepest non-text child, so a leaf gives 1. Text nodes are skipped
// because juce::XmlElement stores them as children.
int treeDepth(const juce::XmlElement& element)
{
    int deepestChild = 0;
    for (auto* child : element.getChildIterator())
        if (!child->isTextElement())
            deepestChild = std::max(deepestChild, treeDepth(*child));
    return 1 + deepestChild;
}

std::string repeated(const std::string& piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

std::string nested(int levels)
{
    // For example, nested(2) is "<a><a></a></a>", with depth 2.
    return repeated("<a>", levels) + repeated("</a>", levels);
}

// Builds random documents full of what a naive count would misread: "/>" and ">" in text and
// values, markup in comments, CDATA sections, processing instructions and unknown entities,
// then breaks some of them with stray tokens.
class RandomDocuments
{
public:
    explicit RandomDocuments(juce::int64 seed)
        : random(seed)
    {
    }

    std::string next()
    {
        // One document in three starts with an XML declaration.
        std::string s = random.nextInt(3) == 0 ? "<?xml version=\"1.0\"?> " : "";
        element(s, 1);
        // Makes up to two random edits, each erasing one character or inserting a stray token. The
        // empty check keeps nextInt from being called with zero.
        for (int m = random.nextInt(3); --m >= 0 && !s.empty();)
        {
            const auto at = static_cast<size_t>(random.nextInt(static_cast<int>(s.size())));
            if (random.nextBool())
                s.erase(at, 1);
            else
                s.insert(at, pick(strayTokens));
        }
        return s;
    }

private:
    template <size_t n>
    const char* pick(const char* const (&choices)[n])
    {
        return choices[random.nextInt(static_cast<int>(n))];
    }

    // Appends one element at the given level with up to two attributes, each holding up to two
    // value pieces. Level 7 always self-closes, so before the edits no document is deeper than 7.
    void element(std::string& s, int level)
    {
        static const char* const names[] { "a", "b", "PARAM", "x-y", "n:s" };
        static const char* const valuePieces[] { "/>", ">",     "<a>",  "<b/>", "&lt;", "&amp;",
                                                 "x",  "&#60;", "<!--", "]]>",  "&q;",  "'" };
        static const char* const textPieces[] { "text",  "/>",     ">",     " ",   "\r\n", "&gt;",
                                                "&amp;", "&#x3C;", "&#62;", "]]>", "-->" };
        static const char* const hiddenPieces[] { "<a>", "<b/>", "/>", " - ", "</a>", "<c x='1'>" };

        const std::string name = pick(names);
        s += "<" + name;
        for (int i = random.nextInt(3); --i >= 0;)
        {
            s += " k" + std::to_string(i) + "=\"";
            for (int p = random.nextInt(3); --p >= 0;)
                s += pick(valuePieces);
            s += "\"";
        }
        // One element in four is empty even below the level cap.
        if (level >= 7 || random.nextInt(4) == 0)
        {
            s += "/>";
            return;
        }
        s += ">";
        // Adds up to four children, with elements twice as likely as each other kind.
        for (int i = random.nextInt(5); --i >= 0;)
        {
            switch (random.nextInt(6))
            {
                case 0:
                case 1:
                    element(s, level + 1);
                    break;
                case 2:
                    s += pick(textPieces);
                    break;
                case 3:
                    // Markup inside comments, CDATA sections and processing instructions must not
                    // count as nesting.
                    s += std::string("<!--") + pick(hiddenPieces) + "-->";
                    break;
                case 4:
                    s += random.nextBool() ? std::string("<![CDATA[") + pick(hiddenPieces) + "]]>"
                                           : std::string("<?p ") + pick(hiddenPieces) + "?>";
                    break;
                default:
                {
                    // Builds a whole element and wraps it as "&...;" so that it sits inside an
                    // unknown entity. The wrap is skipped when the element already holds a ';',
                    // since that ';' would end the entity early.
                    std::string markup;
                    element(markup, level + 1);
                    if (markup.find(';') == std::string::npos)
                        s += "&" + markup + ";";
                    break;
                }
            }
        }
        s += "</" + name + ">";
    }

    static constexpr const char* strayTokens[] { "<",    ">",   "/>",        "</a>", "\"",  "'",
                                                 "<!--", "-->", "<![CDATA[", "]]>",  "<?",  "?>",
                                                 "&",    ";",   "=",         " ",    "<a>", "<b " };
    juce::Random random;
};
} // namespace

TEST(XmlNestingDepth, CountsOnlyWhatTheParserReadsAsElements)
{
    struct Case
    {
        const char* what;
        const char* text;
        int depth;
    };
    // Texts without any element give 0. In the last rows the parser takes only the first root,
    // reads the markup after a lone '&' as elements, and loses the tags after an unterminated
    // character reference.
    const Case cases[] {
        { "empty", "", 0 },
        { "white space", "  \n ", 0 },
        { "no markup", "PARAMETERS", 0 },
        { "one empty element", "<a/>", 1 },
        { "a state blob's shape",
          R"(<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS><PARAM id="tune" value="0"/></PARAMETERS>)",
          2 },
        { "siblings", "<a><b></b><c><d/></c><e/></a>", 3 },
        { "'/>' in text", "<a>/>/>/><b><c><d/></c></b>/></a>", 4 },
        { "'/>' in attribute values", R"(<a v="/>/>/>"><b w='/>' x="'/>'"><c/></b></a>)", 3 },
        { "'>' in attribute values", R"(<a v=">"><b/></a>)", 2 },
        { "markup in a comment", "<a><!-- <b><c><d> --><e/></a>", 2 },
        { "markup in a CDATA section", "<a><![CDATA[<b><c><d>]]><e/></a>", 2 },
        { "markup in a processing instruction", "<a><?pi <b><c> ?><e/></a>", 2 },
        { "markup in a comment before the root", "<!-- <a><b> --><r><s/></r>", 2 },
        { "escaped markup in text", "<a>&lt;b&gt;&#60;c&#x3E;<d/></a>", 2 },
        { "an unknown entity is parsed as markup", "<a>&<b><c/></b>;</a>", 3 },
        { "only one root is read", "<a/><b><c><d/></c></b>", 1 },
        { "a character reference swallows tags", "<a>&#1<b><c/>;</a>", 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(XmlNestingDepth::measure(c.text, roomy), c.depth);
        if (const auto xml = juce::parseXML(c.text))
        {
            EXPECT_EQ(treeDepth(*xml), c.depth) << "the parser disagrees with the table";
        }
    }
}

TEST(XmlNestingDepth, StopsJustPastTheLimit)
{
    // At the limit the exact depth comes back and exceeds is false. One level more returns 65, and
    // exceeds turns true.
    EXPECT_EQ(XmlNestingDepth::measure(nested(64), 64), 64);
    EXPECT_FALSE(XmlNestingDepth::exceeds(nested(64), 64));
    EXPECT_EQ(XmlNestingDepth::measure(nested(65), 64), 65);
    EXPECT_TRUE(XmlNestingDepth::exceeds(nested(65), 64));

    // Deep enough to overflow the parser's stack: found without recursion.
    EXPECT_EQ(XmlNestingDepth::measure(nested(50000), 64), 65);
    // With the larger limit the result is still just limit + 1, so the scan stops instead of
    // counting all 50000 levels.
    EXPECT_EQ(XmlNestingDepth::measure(nested(50000), roomy), roomy + 1);
}

TEST(XmlNestingDepth, NoTextHidesNesting)
{
    // Each document opens 100 levels and never closes them, placing tokens where a naive count
    // would see closing or self-closing tags. Every one must report 65, the first level past 64.
    const std::pair<const char*, std::string> deepDocuments[] {
        { "'/>' after each start tag", repeated("<a>/>", 100) },
        { "'/>' in each attribute value", repeated("<a v=\"/>\">", 100) },
        { "'/>' in each single-quoted value", repeated("<a v='/>' w=\"'/>'\">", 100) },
        { "a closing tag in each value", repeated("<a v=\"</a>\">", 100) },
        { "comments between the levels", repeated("<a><!-- </a> -->", 100) },
        { "CDATA between the levels", repeated("<a><![CDATA[</a>]]>", 100) },
        { "processing instructions between the levels", repeated("<a><?p </a>?>", 100) },
        { "inside an unknown entity", "<r>&" + repeated("<a>", 100) + ";</r>" },
    };
    for (const auto& [what, text] : deepDocuments)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(XmlNestingDepth::measure(text, 64), 65);
    }
}

// Where the parser loops for ever, reads past the text's end, or expands a declared entity,
// the scan cannot follow it, and says so by passing the limit.
TEST(XmlNestingDepth, ATextThatCannotBeFollowedPassesTheLimit)
{
    const std::pair<const char*, const char*> cases[] {
        { "a processing instruction, then text", "<a><?p?>x</a>" },
        { "white space, a processing instruction, then text", "<a> <?p?>x</a>" },
        { "a hexadecimal reference cut off in text", "<a>&#x41" },
        { "a hexadecimal reference cut off in a value", "<a v=\"&#x41" },
        { "a declared entity in text", R"(<!DOCTYPE a [<!ENTITY e "<b><c/></b>">]><a>&e;</a>)" },
    };
    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(XmlNestingDepth::measure(text, roomy), roomy + 1);
    }

    // The same pieces where the parser does get through them.
    EXPECT_EQ(XmlNestingDepth::measure("<a><?p?><b/></a>", roomy), 2);
    // A terminated hexadecimal reference and a DOCTYPE without entity declarations are followed
    // normally.
    EXPECT_EQ(XmlNestingDepth::measure("<a>&#x41;<b/></a>", roomy), 2);
    EXPECT_EQ(XmlNestingDepth::measure(R"(<!DOCTYPE a><a><b/></a>)", roomy), 2);
}

TEST(XmlNestingDepth, AgreesWithTheParserOnRandomDocuments)
{
    RandomDocuments documents(20240611);
    int compared = 0;
    for (int i = 0; i < 20000; ++i)
    {
        const auto text = documents.next();
        SCOPED_TRACE(text);
        const int depth = XmlNestingDepth::measure(text, roomy);
        if (depth > roomy)
            continue; // the parser would not return (or would read past the end): not fed to it

        // Measured with limit 3, the same text must give its true depth up to 3, and 4 for
        // anything deeper.
        EXPECT_EQ(XmlNestingDepth::measure(text, 3), std::min(depth, 4));
        // Broken documents the parser rejects are skipped; only returned trees are compared.
        if (const auto xml = juce::parseXML(juce::String(text)))
        {
            ASSERT_EQ(depth, treeDepth(*xml));
            ++compared;
        }
    }
    // At least 5000 of the 20000 documents must reach the tree comparison, so the test cannot pass
    // by skipping nearly all of them.
    EXPECT_GT(compared, 5000);
}
