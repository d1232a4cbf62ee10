#include "core/PluginProcessor.h"
#include "core/PresetFile.h"
#include "support/ExpectedParameters.h"
#include "support/JuceTestEnvironment.h"
#include "support/ProcessorHelpers.h"
#include "support/RenderFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <limits>
#include <thread>

using namespace testing_support;

namespace
{
std::string textOf(const juce::MemoryBlock& blob)
{
    return std::string(static_cast<const char*>(blob.getData()) + 8, blob.getSize() - 9);
}

// A processor with values away from their defaults, a route parameter changed since the last
// rebuild and a routing made on a knob: a restore must rebuild the list from the parameters.
class StateBlob : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.setParamNormalized("tune", -7.5f);
        processor.setParamNormalized("waveform", 2.0f);
        processor.setParamNormalized("s3_gate", 1.0f);
        processor.setParamNormalized("lfo1_pt4_y", -0.25f);
        processor.setParamNormalized("modRoute1Target", 5.0f);
        processor.setParamNormalized("modRoute1Depth", -0.5f);
        addKnobRouting(processor, 0, "osc1Pan");
        valuesBefore = normalisedValues(processor);
    }

    // A parser that never returns cannot be stopped: the program ends rather than hang.
    void restorePromptly(const std::string& text)
    {
        const auto blob = blobAround(text);
        auto restore = std::async(std::launch::async, [this, &blob] { restoreState(processor, blob); });
        if (restore.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        {
            ADD_FAILURE() << "restore did not return: " << text.substr(0, 80);
            std::_Exit(1);
        }
    }

    void expectUnchangedAndRoutingsRebuilt()
    {
        EXPECT_EQ(normalisedValues(processor), valuesBefore);
        expectRoutingsFromRouteParameters();
    }

    void expectRoutingsFromRouteParameters()
    {
        const auto routings = routingsOf(processor);
        ASSERT_EQ(routings.size(), 1u);
        EXPECT_EQ(routings[0].source, 1);
        EXPECT_EQ(routings[0].targetId, "filterAEnvMod");
        EXPECT_FLOAT_EQ(routings[0].depth, -0.5f);
    }

    void expectAllDefaultsBut(const juce::String& id)
    {
        for (auto* p : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(p);
            if (ranged->getParameterID() != id)
            {
                EXPECT_EQ(ranged->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();
            }
        }
    }

    QuarvoAudioProcessor processor;
    std::vector<float> valuesBefore;
};

// The blob as the editor loads it from a preset file: written to the folder and read back.
juce::MemoryBlock throughPresetFile(const juce::MemoryBlock& blob, const juce::File& folder)
{
    const auto file = folder.getChildFile("state.quarvopreset");
    EXPECT_TRUE(PresetFile::write(file, blob));
    const auto read = PresetFile::read(file);
    EXPECT_TRUE(read.has_value());
    return read.value_or(juce::MemoryBlock());
}

// Every "value" attribute of every element of a saved blob, duplicates included, is a finite number.
void expectEveryValueFinite(const juce::MemoryBlock& blob)
{
    const auto xml = juce::parseXML(juce::String(textOf(blob)));
    ASSERT_NE(xml, nullptr);
    for (auto* element : xml->getChildIterator())
    {
        for (int i = 0; i < element->getNumAttributes(); ++i)
        {
            if (element->getAttributeName(i) == "value")
            {
                EXPECT_TRUE(std::isfinite(element->getAttributeValue(i).getFloatValue()))
                    << element->getStringAttribute("id") << " " << element->getAttributeValue(i);
            }
        }
    }
}
} // namespace

TEST(StateBlobFormat, AFreshBlobHoldsEveryDefaultOnOneLine)
{
    QuarvoAudioProcessor processor;
    const auto blob = saveState(processor);
    const auto* bytes = static_cast<const unsigned char*>(blob.getData());
    const auto size = blob.getSize();

    ASSERT_GT(size, 9u);
    EXPECT_EQ(bytes[0], 0x56);
    EXPECT_EQ(bytes[1], 0x43);
    EXPECT_EQ(bytes[2], 0x32);
    EXPECT_EQ(bytes[3], 0x21);
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(bytes + 4), static_cast<juce::uint32>(size - 9));
    EXPECT_EQ(bytes[size - 1], 0);
    EXPECT_EQ(bytes[size - 2], '>');

    const auto text = textOf(blob);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS>", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 13), "</PARAMETERS>");

    const auto xml = juce::parseXML(juce::String(text));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getNumAttributes(), 0);
    ASSERT_EQ(xml->getNumChildElements(), 607);

    std::map<juce::String, double> values;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ(child->getTagName(), "PARAM");
        ASSERT_EQ(child->getNumAttributes(), 2);
        EXPECT_EQ(child->getAttributeName(0), "id");
        EXPECT_EQ(child->getAttributeName(1), "value");
        EXPECT_EQ(child->getNumChildElements(), 0);
        values[child->getStringAttribute("id")] = child->getDoubleAttribute("value");
    }
    for (const auto& e : expected::allParameters())
    {
        ASSERT_EQ(values.count(e.id), 1u) << e.id;
        auto* param = processor.parameters.getParameter(e.id);
        const float def = param->convertFrom0to1(param->getDefaultValue());
        EXPECT_NEAR(values[e.id], def, 1.0e-6 * (1.0 + std::abs(def))) << e.id;
    }
}

TEST(StateBlobFormat, SavingReplacesTheWholeDestination)
{
    QuarvoAudioProcessor processor;
    const auto clean = saveState(processor);
    juce::MemoryBlock dest;
    dest.setSize(clean.getSize() * 2, true);
    processor.getStateInformation(dest);
    EXPECT_EQ(dest, clean);
}

TEST_F(StateBlob, RoundTripRestoresEveryValueAndRebuildsTheRoutings)
{
    const auto saved = saveState(processor);

    processor.setParamNormalized("tune", 3.0f);
    processor.setParamNormalized("waveform", 0.0f);
    processor.setParamNormalized("s3_gate", 0.0f);
    processor.setParamNormalized("patternLength", 5.0f);

    restoreState(processor, saved);
    EXPECT_EQ(normalisedValues(processor), valuesBefore);
    expectRoutingsFromRouteParameters();

    // Restored into a fresh processor, the state reads back identically.
    QuarvoAudioProcessor fresh;
    restoreState(fresh, saved);
    EXPECT_EQ(normalisedValues(fresh), valuesBefore);
    EXPECT_EQ(saveState(fresh).getSize(), saved.getSize());
}

TEST_F(StateBlob, BytesAfterTheBlobAreIgnored)
{
    auto saved = saveState(processor);
    processor.setParamNormalized("tune", 3.0f);
    const char trailer[] = "trailer bytes <not xml>";
    saved.append(trailer, sizeof(trailer));
    restoreState(processor, saved);
    EXPECT_EQ(normalisedValues(processor), valuesBefore);
}

TEST_F(StateBlob, RootTagIsMatchedIgnoringCase)
{
    restoreState(
        processor,
        blobAround(
            R"(<?xml version="1.0" encoding="UTF-8"?> <parameters><PARAM id="tune" value="5"/></parameters>)"));
    EXPECT_FLOAT_EQ(plain(processor, "tune"), 5.0f);
    expectAllDefaultsBut("tune");
    EXPECT_TRUE(routingsOf(processor).empty());
}

TEST_F(StateBlob, DocumentWithoutChildrenReturnsEveryParameterToItsDefault)
{
    restoreState(processor, blobAround("<PARAMETERS/>"));
    expectAllDefaultsBut({});
    EXPECT_TRUE(routingsOf(processor).empty());
}

TEST_F(StateBlob, ForeignContentIsKeptAndWrittenOutAgain)
{
    restoreState(
        processor,
        blobAround(
            R"(<PARAMETERS><PARAM id="tune" value="-2.5"/><PARAM id="ghost" value="1"/><EXTRA note="kept"/></PARAMETERS>)"));
    EXPECT_FLOAT_EQ(plain(processor, "tune"), -2.5f);
    expectAllDefaultsBut("tune");

    const auto xml = juce::parseXML(juce::String(textOf(saveState(processor))));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getNumChildElements(), 609);
    // The restored document's children come first, in its order.
    EXPECT_EQ(xml->getChildElement(0)->getStringAttribute("id"), "tune");
    EXPECT_EQ(xml->getChildElement(1)->getStringAttribute("id"), "ghost");
    EXPECT_EQ(xml->getChildElement(2)->getStringAttribute("note"), "kept");
}

TEST_F(StateBlob, ValuesOutsideTheRangeAreClamped)
{
    restoreState(
        processor,
        blobAround(
            R"(<PARAMETERS><PARAM id="tune" value="99"/><PARAM id="patternLength" value="-4"/></PARAMETERS>)"));
    EXPECT_FLOAT_EQ(plain(processor, "tune"), 12.0f);
    EXPECT_FLOAT_EQ(plain(processor, "patternLength"), 1.0f);
}

// A state from a version with more choices may hold an index this version does not have: it
// restores as the parameter's default (a route target as "None", so no routing moves anything),
// never as the nearest choice, in a project's state and in a preset file alike. Indices this
// version has, its first and last among them, restore as given.
TEST(StateBlobValues, AChoiceIndexOutsideTheChoicesRestoresAsTheDefault)
{
    struct Case
    {
        const char* id;
        const char* value;
        bool known; // an index of this version's choices: restored as given
    };
    const Case cases[] {
        { "modRoute0Target", "34", false }, { "modRoute0Target", "30", false },
        { "modRoute0Target", "-1", false }, { "modRoute0Target", "29.5", false },
        { "modRoute0Target", "29", true },  { "modRoute0Target", "0", true },
        { "waveform", "6", false },         { "waveform", "4", false },
        { "waveform", "3", true },          { "seqRate", "-4", false },
        { "seqRate", "3", false },          { "osc1Route", "3", false },
        { "subOctave", "1e9", false },      { "lfo1_waveform", "8", false },
        { "lfo1_waveform", "7", true },     { "keyOverrideScale", "12", false },
    };

    const auto tempFolder = juce::File::createTempFile("choices");
    ASSERT_TRUE(tempFolder.createDirectory());
    for (const auto& c : cases)
        for (const bool viaPresetFile : { false, true })
        {
            const auto trace = ::testing::Message()
                               << c.id << " = " << c.value << (viaPresetFile ? " (preset file)" : "");
            // The route's depth is set, so a routing that survived would be heard.
            auto blob = blobAround(std::string(R"(<PARAMETERS><PARAM id="tune" value="-3"/><PARAM id=")")
                                   + c.id + R"(" value=")" + c.value
                                   + R"("/><PARAM id="modRoute0Depth" value="0.8"/></PARAMETERS>)");
            if (viaPresetFile)
                blob = throughPresetFile(blob, tempFolder);

            QuarvoAudioProcessor processor;
            processor.setParamNormalized(c.id, 2.0f); // away from the default, which must come back
            restoreState(processor, blob);

            auto* param = processor.parameters.getParameter(c.id);
            const float expected = c.known ? param->convertTo0to1(juce::String(c.value).getFloatValue())
                                           : param->getDefaultValue();
            EXPECT_EQ(param->getValue(), expected) << trace;
            EXPECT_FLOAT_EQ(plain(processor, "tune"), -3.0f) << trace;
            const bool routed =
                c.known && juce::String(c.id) == "modRoute0Target" && juce::String(c.value) != "0";
            EXPECT_EQ(routingsOf(processor).size(), routed ? 1u : 0u) << trace;
        }
    tempFolder.deleteRecursively();
}

// Values that read as NaN or infinity, however the text gives them, return their parameter to its
// default; the rest of the same text is restored, the sound stays finite and no later save writes
// such a value again, not even for an element no parameter reads.
TEST(StateBlobValues, NonFiniteValuesReturnTheirParameterToItsDefaultWhateverTheText)
{
    struct Target
    {
        const char* id;
        const char* legal; // a value the parameter can hold, away from its default
    };
    const Target targets[] {
        { "volume", "0.25" }, { "waveform", "2" }, { "osc2Enabled", "1" }, { "modRoute0Depth", "-0.6" }
    };

    struct Case
    {
        const char* element; // {id} and {legal} are filled in
        bool legalWins;      // the element's legal value is restored; else the parameter's default
    };
    const Case cases[] {
        { R"(<PARAM id="{id}" value="nan" value="{legal}"/>)", true },
        { R"(<PARAM id="{id}" value="{legal}" value="nan"/>)", true },
        { R"(<PARAM id="{id}" value="nan" value="nan"/>)", false },
        { R"(<PARAM id="{id}" value="{legal}"/><PARAM id="{id}" value="nan"/>)", false },
        { R"(<PARAM id="{id}" value="nan"/>)", false },
        { R"(<PARAM id="{id}" value="NaN"/>)", false },
        { R"(<PARAM id="{id}" value=" nan"/>)", false },
        { R"(<PARAM id="{id}" value="inf"/>)", false },
        { R"(<PARAM id="{id}" value="-inf"/>)", false },
        { R"(<PARAM id="{id}" value="1e999"/>)", false },
        { R"(<PARAM id="{id}" value="-1e999"/>)", false },
    };

    const auto tempFolder = juce::File::createTempFile("nonfinite");
    ASSERT_TRUE(tempFolder.createDirectory());
    for (const auto& target : targets)
        for (const auto& c : cases)
            for (const bool viaPresetFile : { false, true })
            {
                const auto element =
                    juce::String(c.element).replace("{id}", target.id).replace("{legal}", target.legal);
                SCOPED_TRACE(element + (viaPresetFile ? " (preset file)" : ""));
                // The route sends LFO 1 to the volume, so the route depth is heard.
                const auto text =
                    R"(<PARAMETERS><PARAM id="tune" value="-3"/>)" + element
                    + R"(<PARAM id="modRoute0Target" value="18"/><PARAM id="ghost" value="nan"/></PARAMETERS>)";
                auto blob = blobAround(text.toStdString());
                if (viaPresetFile)
                    blob = throughPresetFile(blob, tempFolder);

                RenderFixture fx;
                restoreState(fx.proc(), blob);

                for (auto* p : fx.proc().getParameters())
                    EXPECT_TRUE(std::isfinite(p->getValue())) << p->getName(64);
                auto* param = fx.proc().parameters.getParameter(target.id);
                const float expected = c.legalWins
                                           ? param->convertTo0to1(juce::String(target.legal).getFloatValue())
                                           : param->getDefaultValue();
                EXPECT_EQ(param->getValue(), expected);
                EXPECT_FLOAT_EQ(plain(fx.proc(), "tune"), -3.0f);
                EXPECT_FLOAT_EQ(plain(fx.proc(), "modRoute0Target"), 18.0f);

                fx.prepare();
                fx.noteOn(36, 110);
                EXPECT_TRUE(render_measure::allFinite(fx.render(22050)));

                expectEveryValueFinite(saveState(fx.proc()));
            }
    tempFolder.deleteRecursively();
}

// A host may set any number, NaN included; the saved state still holds none.
TEST(StateBlobValues, AParameterAHostSetToNanIsNotWrittenOut)
{
    QuarvoAudioProcessor processor;
    processor.getParameters()[0]->setValue(std::numeric_limits<float>::quiet_NaN());
    expectEveryValueFinite(saveState(processor));
}

TEST_F(StateBlob, InvalidBlobsChangeNothingButTheRoutingsAreRebuilt)
{
    QuarvoAudioProcessor other;
    const auto valid = saveState(other);
    const auto withHeader = [&valid](std::uint32_t magic, std::uint32_t length) {
        auto b = valid;
        auto* bytes = static_cast<juce::uint8*>(b.getData());
        for (int i = 0; i < 4; ++i)
        {
            bytes[i] = static_cast<juce::uint8>(magic >> (8 * i));
            bytes[4 + i] = static_cast<juce::uint8>(length >> (8 * i));
        }
        return b;
    };
    const auto validLength = static_cast<std::uint32_t>(valid.getSize() - 9);

    struct Case
    {
        const char* what;
        juce::MemoryBlock blob;
    };
    const Case cases[] {
        { "zero bytes", {} },
        { "eight bytes", juce::MemoryBlock(valid.getData(), 8) },
        { "wrong magic", withHeader(0x21324357, validLength) },
        { "length zero", withHeader(0x21324356, 0) },
        { "length with the top bit set", withHeader(0x21324356, 0x80000010) },
        { "truncated", juce::MemoryBlock(valid.getData(), valid.getSize() / 2) },
        { "not well-formed", blobAround("<PARAMETERS><PARAM id=\"tune\" value=\"3\"></PARAMETERS>") },
        { "other root", blobAround(R"(<STATE><PARAM id="tune" value="3"/></STATE>)") },
        { "not xml", blobAround("tune=3") },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        addKnobRouting(processor, 0, "osc1Pan");
        processor.setStateInformation(c.blob.getData(), static_cast<int>(c.blob.getSize()));
        expectUnchangedAndRoutingsRebuilt();
    }
    processor.setStateInformation(nullptr, 0);
    expectUnchangedAndRoutingsRebuilt();
}

TEST_F(StateBlob, LengthFieldBeyondTheDataIsCutToTheData)
{
    auto blob = blobAround(R"(<PARAMETERS><PARAM id="tune" value="4"/></PARAMETERS>)");
    auto* bytes = static_cast<juce::uint8*>(blob.getData());
    bytes[5] = 0x10; // declares about 4 kB more than there is
    // Drop the final zero byte as well, so the text ends exactly at the data's end.
    blob.setSize(blob.getSize() - 1);
    restoreState(processor, blob);
    EXPECT_FLOAT_EQ(plain(processor, "tune"), 4.0f);
}

// The framework's parser never returns from some entity declarations (the first blob below
// keeps it busy for ever); such blobs must be refused before parsing.
TEST_F(StateBlob, DocumentTypeDeclarationsAreRefusedPromptly)
{
    std::string nested = R"(<!ENTITY a "0123456789">)";
    for (char name = 'b', previous = 'a'; name <= 'p'; previous = name++)
    {
        nested += " <!ENTITY " + std::string(1, name) + " \"";
        for (int i = 0; i < 10; ++i)
            nested += "&" + std::string(1, previous) + ";";
        nested += "\">";
    }
    const std::string head = R"(<?xml version="1.0" encoding="UTF-8"?> )";
    const std::string tune3 = R"(<PARAMETERS><PARAM id="tune" value="3"/></PARAMETERS>)";
    const std::string blobs[] {
        head
            + R"(<!DOCTYPE PARAMETERS [ <!ENTITY y "y;abc"> <!ENTITY x "FFFFF&y;&"> ]><PARAMETERS><PARAM id="tune" value="&x;"/></PARAMETERS>)",
        head + "<!DOCTYPE PARAMETERS [ " + nested
            + " ]><PARAMETERS><PARAM id=\"tune\" value=\"&p;\"/></PARAMETERS>",
        head
            + R"(<!DOCTYPE PARAMETERS [ <!ENTITY x "3"> ]><PARAMETERS><PARAM id="tune" value="&x;"/></PARAMETERS>)",
        head + "<!DOCTYPE PARAMETERS>" + tune3,
        head + "<!doctype PARAMETERS [ <!entity x \"3\"> ]>" + tune3,
    };

    for (const auto& text : blobs)
    {
        restorePromptly(text);
        expectUnchangedAndRoutingsRebuilt();
    }
}

// The parser recurses once per nested element, and 50,000 levels overflow the stack: documents
// deeper than 64 levels are refused before parsing, whatever text lies between the levels.
TEST_F(StateBlob, DocumentsNestedDeeperThan64LevelsAreRefused)
{
    const auto repeated = [](const std::string& piece, int times) {
        std::string s;
        for (int i = 0; i < times; ++i)
            s += piece;
        return s;
    };
    // A valid state that sets "tune", with `levels` more levels nested inside its root.
    const auto tune3With = [&](const std::string& open, int levels) {
        return blobAround(R"(<PARAMETERS><PARAM id="tune" value="3"/>)" + repeated(open, levels)
                          + repeated("</x>", levels) + "</PARAMETERS>");
    };

    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "50,000 levels", tune3With("<x>", 50000) },
        { "65 levels", tune3With("<x>", 64) },
        { "'/>' in the text of each level", tune3With("<x>/>", 100) },
        { "'/>' in an attribute value of each level", tune3With("<x v=\"/>\">", 100) },
    };
    for (const auto& [what, blob] : cases)
    {
        SCOPED_TRACE(what);
        restoreState(processor, blob);
        expectUnchangedAndRoutingsRebuilt();
    }

    restoreState(processor, tune3With("<x v=\"/>\">/>", 63));
    EXPECT_FLOAT_EQ(plain(processor, "tune"), 3.0f) << "64 levels still restore";
}

// A processing instruction followed by text inside an element sends the parser round the same
// step for ever.
TEST_F(StateBlob, DocumentsTheParserNeverFinishesAreRefusedPromptly)
{
    for (const auto* text : { R"(<PARAMETERS><?p?>x<PARAM id="tune" value="3"/></PARAMETERS>)",
                              R"(<PARAMETERS><PARAM id="tune" value="3"><?p?>x</PARAM></PARAMETERS>)" })
    {
        restorePromptly(text);
        expectUnchangedAndRoutingsRebuilt();
    }
}

// At every '&' without a ';' after it the parser searches the rest of the text again: many of them
// would hold the host for many seconds. Such a reference never ends, so the blob is refused; an
// escaped '&' restores as before.
TEST_F(StateBlob, ReferencesThatNeverEndAreRefused)
{
    const std::string manyAmpersands(20000, '&');
    for (const auto& text :
         { R"(<PARAMETERS><PARAM id="tune" value="3"/><X a=")" + manyAmpersands + R"("/></PARAMETERS>)",
           R"(<PARAMETERS><PARAM id="tune" value="3"/>)" + manyAmpersands + "</PARAMETERS>",
           std::string(R"(<PARAMETERS><PARAM id="tune" value="3"/></PARAMETERS>&)") })
    {
        restoreState(processor, blobAround(text));
        expectUnchangedAndRoutingsRebuilt();
    }

    restoreState(processor,
                 blobAround(R"(<PARAMETERS note="a &amp; b"><PARAM id="tune" value="3"/></PARAMETERS>)"));
    EXPECT_FLOAT_EQ(plain(processor, "tune"), 3.0f);
}
