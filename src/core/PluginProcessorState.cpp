#include "core/PluginProcessor.h"

#include <cmath>
#include <cstring>

namespace
{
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

// The XML parser expands entities declared in a document type declaration, and a few hundred
// bytes of nested entities keep it busy for ever. Our blobs never declare any, so a blob that
// does is refused before it reaches the parser.
bool declaresDocumentType(const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return false;
    const auto declaredLength =
        static_cast<int>(juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4)));
    if (declaredLength <= 0)
        return false;
    const auto* text = static_cast<const char*>(data) + 8;
    const auto textLength = static_cast<size_t>(juce::jmin(declaredLength, sizeInBytes - 8));
    return containsIgnoringCase(text, textLength, "<!doctype")
           || containsIgnoringCase(text, textLength, "<!entity");
}

// A "value" such as "nan" reads as NaN, which no range clamps: the parameter and the host would
// hold NaN from then on. Such a value counts as missing, so its parameter returns to its default.
void dropNanValues(juce::XmlElement& xml, const juce::AudioProcessorValueTreeState& tree)
{
    for (auto* child : xml.getChildIterator())
        if (child->hasAttribute("value") && std::isnan(child->getStringAttribute("value").getDoubleValue())
            && tree.getParameter(child->getStringAttribute("id")) != nullptr)
            child->removeAttribute("value");
}
} // namespace

void QuarvoAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    const auto state = parameters.copyState();
    if (const auto xml = state.createXml())
        copyXmlToBinary(*xml, destData);
}

void QuarvoAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    if (data != nullptr && !declaresDocumentType(data, sizeInBytes))
    {
        const auto xml = getXmlFromBinary(data, sizeInBytes);
        // Compared by hand: the framework's tag test asserts on a case-only match.
        if (xml != nullptr && xml->getTagName().equalsIgnoreCase("PARAMETERS"))
        {
            dropNanValues(*xml, parameters);
            parameters.replaceState(juce::ValueTree::fromXml(*xml));
            stateRestored.store(true);
        }
    }

    materializeDefaultModRoutings();
}
