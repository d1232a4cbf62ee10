/*
 * Checks the built VST3 bundle as a host loads it, comparing what the host sees with a locally
 * built QuarvoAudioProcessor and the expected parameter list. The fixture scans the bundle once
 * per suite and keeps a copy of the first description found. Each test makes fresh instances from
 * that description. The tests cover the plug-in's identity and buses, the order, names and texts
 * of its parameters, a state round trip between two instances, and the refusal of a state nested
 * too deeply.
 */
#include "BundleInstance.h"
#include "core/PluginProcessor.h"
#include "support/ExpectedParameters.h"
#include "support/JuceTestEnvironment.h"
#include "support/ProcessorHelpers.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

// Loads the built bundle the way a VST3 host does, through JUCE's own VST3 hosting.
namespace
{
// The plug-in's own parameters. In the host's list they come first, then bypass at this index,
// then the client's MIDI controller entries.
constexpr int numOwnParameters = 607;

class Vst3Bundle : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile(found, ZELKOR_VST3_BUNDLE_PATH);
        // The count is kept so a test can require exactly one type in the bundle. Only the first
        // type is used to make instances.
        typesFound = found.size();
        if (!found.isEmpty())
            description = std::make_unique<juce::PluginDescription>(*found[0]);
    }

    static void TearDownTestSuite() { description.reset(); }

    // Uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a
    // value. Callers must check for null themselves.
    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        juce::VST3PluginFormat format;
        juce::String error;
        auto instance = format.createInstanceFromDescription(*description, 44100.0, 512, error);
        EXPECT_NE(instance, nullptr) << error;
        return instance;
    }

    void SetUp() override
    {
        // A failed ASSERT here skips the test body, so every test may dereference description
        // without checking it.
        ASSERT_NE(description, nullptr) << "no plug-in found in " << ZELKOR_VST3_BUNDLE_PATH;
    }

    static inline int typesFound = 0;
    static inline std::unique_ptr<juce::PluginDescription> description;
};
} // namespace

TEST_F(Vst3Bundle, PresentsItselfAsAStereoInstrumentWithMidiInput)
{
    EXPECT_EQ(typesFound, 1);
    EXPECT_EQ(description->name, "ZELKOR");
    EXPECT_EQ(description->manufacturerName, "Tollivane");
    EXPECT_EQ(description->category, "Instrument|Synth");
    EXPECT_EQ(description->version, "1.0.1");
    EXPECT_EQ(description->pluginFormatName, "VST3");
    EXPECT_TRUE(description->isInstrument);
    EXPECT_EQ(description->numInputChannels, 0);
    EXPECT_EQ(description->numOutputChannels, 2);

    auto instance = createInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getBusCount(true), 0);
    ASSERT_EQ(instance->getBusCount(false), 1);
    EXPECT_EQ(instance->getChannelLayoutOfBus(false, 0), juce::AudioChannelSet::stereo());
    EXPECT_TRUE(instance->acceptsMidi());
    EXPECT_FALSE(instance->producesMidi());
    EXPECT_TRUE(instance->hasEditor());

    instance->prepareToPlay(48000.0, 256);
    // The tolerance is one sample at 48 kHz, about 20.8 microseconds.
    EXPECT_NEAR(instance->getTailLengthSeconds(), 0.5, 1.0 / 48000.0);
    instance->releaseResources();
}

TEST_F(Vst3Bundle, ShowsThe607ParametersInOrderThenBypass)
{
    auto instance = createInstance();
    ASSERT_NE(instance, nullptr);
    QuarvoAudioProcessor reference;
    const auto expectedParams = expected::allParameters();
    const auto& hosted = instance->getParameters();
    const auto& own = reference.getParameters();

    // Greater rather than equal, because bypass and the controller entries follow the plug-in's
    // own parameters.
    ASSERT_GT(hosted.size(), numOwnParameters);
    for (int i = 0; i < numOwnParameters; ++i)
    {
        const auto& e = expectedParams[static_cast<size_t>(i)];
        SCOPED_TRACE("position " + std::to_string(i + 1) + " " + e.id.toStdString());
        auto* h = dynamic_cast<juce::HostedAudioProcessorParameter*>(hosted[i]);
        ASSERT_NE(h, nullptr);
        // The host's ID is the string ID's hash with its top bit cleared, as computed by
        // hostParameterId.
        EXPECT_EQ(h->getParameterID(), hostParameterId(e.id));
        EXPECT_EQ(h->getName(1024), e.name);
        EXPECT_TRUE(h->isAutomatable());
        EXPECT_FLOAT_EQ(h->getDefaultValue(), own[i]->getDefaultValue());
        // A freshly made instance must still hold every default, so the hosted value is compared
        // with the reference's default.
        EXPECT_FLOAT_EQ(h->getValue(), own[i]->getDefaultValue());
        // The texts at both ends and at the default show range and choices as the host sees them.
        for (float v : { 0.0f, 1.0f, own[i]->getDefaultValue() })
            EXPECT_EQ(h->getText(v, 128), own[i]->getText(v, 128)) << "at " << v;
    }

    auto* bypass = instance->getBypassParameter();
    ASSERT_NE(bypass, nullptr);
    EXPECT_EQ(hosted[numOwnParameters], bypass);
    EXPECT_TRUE(bypass->isAutomatable());

    // What follows are the client's MIDI controller stand-ins, hidden from automation.
    for (int i = numOwnParameters + 1; i < hosted.size(); ++i)
    {
        EXPECT_FALSE(hosted[i]->isAutomatable());
        EXPECT_TRUE(hosted[i]->getName(64).startsWith("MIDI CC ")) << hosted[i]->getName(64);
    }
}

TEST_F(Vst3Bundle, StateSavedByOneInstanceRestoresInAnother)
{
    auto first = createInstance();
    auto second = createInstance();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    auto& params = first->getParameters();
    // The values are normalised, and index 606 is the last of the 607 own parameters.
    const std::pair<int, float> changes[] { { 1, 0.25f }, { 0, 1.0f },    { 38, 0.9f }, { 51, 3.0f / 29.0f },
                                            { 72, 0.0f }, { 100, 0.75f }, { 606, 1.0f } };
    for (const auto& [index, value] : changes)
        params[index]->setValueNotifyingHost(value);

    juce::MemoryBlock state;
    first->getStateInformation(state);
    second->setStateInformation(state.getData(), static_cast<int>(state.getSize()));

    const auto& restored = second->getParameters();
    // Values the host wrote snap to their parameter's grid inside the plug-in.
    for (int i = 0; i < numOwnParameters; ++i)
        EXPECT_NEAR(restored[i]->getValue(), params[i]->getValue(), 1.0e-3f) << "index " << i;
    // Each changed value must differ from its default after the restore. This shows the changes
    // travelled, rather than both instances simply matching at their defaults.
    for (const auto& [index, value] : changes)
        EXPECT_NE(restored[index]->getValue(), restored[index]->getDefaultValue()) << "index " << index;
}

// The XML parser recurses once per nested element: a project state 50,000 levels deep would
// overflow the stack. Handed over as a host hands it, it is refused and nothing changes.
TEST_F(Vst3Bundle, ADeeplyNestedStateIsRefusedWithoutACrash)
{
    auto instance = createInstance();
    ASSERT_NE(instance, nullptr);
    auto& params = instance->getParameters();
    constexpr int tuneIndex = 1;
    // Moves parameter 0 away from its default, so the shallow restore at the end can show that a
    // state leaving it out puts it back to its default.
    params[0]->setValueNotifyingHost(1.0f);

    // JUCE's VST3 host keeps a plug-in's state as its component state in base64 inside XML.
    const auto restoreThroughTheHost = [&instance](const std::string& text) {
        // The text is wrapped as a component state by the test helper, then base64-encoded into
        // the host's XML, the way the host stores it.
        const auto componentState = testing_support::blobAround(text);
        juce::XmlElement hostState("VST3PluginState");
        hostState.createNewChildElement("IComponent")->addTextElement(componentState.toBase64Encoding());
        juce::MemoryBlock hostBlob;
        juce::AudioProcessor::copyXmlToBinary(hostState, hostBlob);
        instance->setStateInformation(hostBlob.getData(), static_cast<int>(hostBlob.getSize()));
    };

    std::vector<float> before;
    for (int i = 0; i < numOwnParameters; ++i)
        before.push_back(params[i]->getValue());

    // A tune entry comes before 50,000 opening and 50,000 closing elements. If the state were
    // accepted, the tune entry would move parameter 1.
    std::string deep = R"(<PARAMETERS><PARAM id="tune" value="3"/>)";
    for (int i = 0; i < 50000; ++i)
        deep += "<x>";
    for (int i = 0; i < 50000; ++i)
        deep += "</x>";
    restoreThroughTheHost(deep + "</PARAMETERS>");
    // After the refused state, every value matches its copy taken before, exactly.
    for (int i = 0; i < numOwnParameters; ++i)
        EXPECT_EQ(params[i]->getValue(), before[static_cast<size_t>(i)]) << "index " << i;

    // The same road carries a shallow state.
    restoreThroughTheHost(R"(<PARAMETERS><PARAM id="tune" value="3"/></PARAMETERS>)");
    EXPECT_EQ(params[0]->getValue(), params[0]->getDefaultValue());
    // The shallow state applies its tune entry, so parameter 1 leaves the value it had before.
    EXPECT_NE(params[tuneIndex]->getValue(), before[tuneIndex]);
}
