#include "core/PluginProcessor.h"

#include "core/Utf8Text.h"
#include "core/XmlNestingDepth.h"

#include <cmath>
#include <cstring>

namespace
{
// The XML parser recurses once per nested element: a shared preset or a project's blob some
// ten thousand levels deep overflows the restoring thread's stack. Our own blobs nest two deep.
constexpr int maxStateNesting = 64;

bool containsIgnoringCase(const char* text, size_t length, const char* needle)
{
    const size_t n = std::strlen(needle);
    for (size_t i = 0; i + n <= length; ++i)
    {
        size_t j = 0;
        while (j < n
               && juce::CharacterFunctions::toLowerCase(static_cast<juce::juce_wchar>(text[i + j]))
                      == static_cast<juce::juce_wchar>(needle[j]))
            ++j;
        if (j == n)
            return true;
    }
    return false;
}

// The XML text of a blob, read as the framework's getXmlFromBinary reads it: after the magic
// and a positive length, that many bytes (no more than the data holds) up to the first NUL, as
// UTF-8. Empty when the data is no such blob or the text is not well-formed UTF-8: the
// framework's decoder trusts its input and reads and writes past the bytes of a malformed one.
// The guards below and the parser all see this one text.
juce::String xmlTextOf(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt(data) != 0x21324356)
        return {};
    const auto declaredLength =
        static_cast<int>(juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4)));
    if (declaredLength <= 0)
        return {};
    const auto* text = static_cast<const char*>(data) + 8;
    const auto length = static_cast<size_t>(juce::jmin(sizeInBytes - 8, declaredLength));
    const auto* nul = static_cast<const char*>(std::memchr(text, 0, length));
    return Utf8Text::decode(text, nul != nullptr ? static_cast<size_t>(nul - text) : length)
        .value_or(juce::String());
}

// The XML parser expands entities declared in a document type declaration, and a few hundred
// bytes of nested entities keep it busy for ever. Our blobs never declare any, so a blob that
// does is refused before it reaches the parser.
bool declaresDocumentType(const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    const auto length = text.getNumBytesAsUTF8();
    return containsIgnoringCase(utf8, length, "<!doctype") || containsIgnoringCase(utf8, length, "<!entity");
}

// The parser looks for the end of a reference (a ';') through the whole rest of the text at
// every '&' that lacks one: a blob of a few hundred kilobytes of such '&'s keeps it busy for
// half a minute. Our own blobs escape every '&' as "&amp;", so a text with an '&' after its last
// ';' is refused instead.
bool hasUnendedReference(const juce::String& text)
{
    const int lastSemicolon = text.lastIndexOfChar(';');
    return text.indexOfChar(lastSemicolon + 1, '&') >= 0;
}

// A "value" that reads as NaN or infinity ("nan", "inf", "1e999", ...) is no value a parameter can
// hold, and NaN passes every range clamp: the parameter and the host would hold NaN from then on.
// It is read as the parameter tree reads it (a number, then a float).
bool holdsFiniteNumber(const juce::String& text)
{
    return std::isfinite(static_cast<float>(text.getDoubleValue()));
}

// A later version may offer more choices than this one: an index past this version's last
// choice (or below its first) names none of them, and the range would clamp it onto the last
// (or first) item, an unasked-for sound. Such a value is no value for the parameter.
bool namesAChoiceOf(const juce::AudioParameterChoice& choice, const juce::String& text)
{
    const double index = text.getDoubleValue();
    return index >= 0.0 && index <= static_cast<double>(choice.choices.size() - 1);
}

// Every element keeps every attribute of the text, a "value" given twice included, and the
// parameter tree takes them all over and writes them all out again. So every "value" of every
// element is looked at: the unusable ones are dropped, and an element left without one keeps
// none, which returns its parameter to its default.
template <typename IsUsable>
void dropUnusableValues(juce::XmlElement& element, const IsUsable& isUsable)
{
    static const juce::Identifier value { "value" };
    juce::String firstUsable;
    bool anyUnusable = false;
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        if (element.getAttributeName(i) != value.toString())
            continue;
        const auto text = element.getAttributeValue(i);
        if (!isUsable(element, text))
            anyUnusable = true;
        else if (firstUsable.isEmpty())
            firstUsable = text;
    }
    if (anyUnusable)
    {
        while (element.hasAttribute(value))
            element.removeAttribute(value);
        if (firstUsable.isNotEmpty())
            element.setAttribute(value, firstUsable);
    }
    for (auto* child : element.getChildIterator())
        dropUnusableValues(*child, isUsable);
}

void dropNonFiniteValues(juce::XmlElement& element)
{
    dropUnusableValues(
        element, [](const juce::XmlElement&, const juce::String& text) { return holdsFiniteNumber(text); });
}

// What a restore keeps: finite values, and for a choice parameter only an index of its choices.
void dropValuesNoParameterCanHold(juce::XmlElement& element, const juce::AudioProcessorValueTreeState& tree)
{
    static const juce::Identifier id { "id" };
    dropUnusableValues(element, [&tree](const juce::XmlElement& e, const juce::String& text) {
        if (!holdsFiniteNumber(text))
            return false;
        const auto* choice = dynamic_cast<const juce::AudioParameterChoice*>(
            tree.getParameter(e.getStringAttribute(id.toString())));
        return choice == nullptr || namesAChoiceOf(*choice, text);
    });
}
} // namespace

void QuarvoAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    const auto state = parameters.copyState();
    if (const auto xml = state.createXml())
    {
        // A parameter a host set to NaN is not written out as "nan".
        dropNonFiniteValues(*xml);
        copyXmlToBinary(*xml, destData);
    }
}

void QuarvoAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    const auto text = xmlTextOf(data, sizeInBytes);
    if (text.isNotEmpty() && !declaresDocumentType(text) && !hasUnendedReference(text)
        && !XmlNestingDepth::exceeds(text, maxStateNesting))
    {
        const auto xml = juce::parseXML(text);
        // Compared by hand: the framework's tag test asserts on a case-only match.
        if (xml != nullptr && xml->getTagName().equalsIgnoreCase("PARAMETERS"))
        {
            dropValuesNoParameterCanHold(*xml, parameters);
            parameters.replaceState(juce::ValueTree::fromXml(*xml));
            stateRestored.store(true);
            restoredStatePending.store(true);
        }
    }

    materializeDefaultModRoutings();
}
