// What a parameter makes of a non-finite value, whichever way it comes: NaN is the default, an
// infinity the nearer end of the range. The parameter, its listeners' conversions, the tree's
// plain value and the saved state all hold a number.
#include "core/PluginProcessor.h"
#include "support/JuceTestEnvironment.h"
#include "support/MessageLoop.h"
#include "support/ProcessorHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace testing_support;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// What one parameter's listeners are told, in order.
class Heard : public juce::AudioProcessorParameter::Listener
{
public:
    explicit Heard(juce::AudioProcessorParameter& p)
        : parameter(p)
    {
        parameter.addListener(this);
    }
    ~Heard() override { parameter.removeListener(this); }

    void parameterValueChanged(int, float value) override { values.push_back(value); }
    void parameterGestureChanged(int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    std::vector<float> values;
};

// The normalised value a non-finite one stands for.
float expectedFor(const juce::AudioProcessorParameter& p, float sent)
{
    if (std::isnan(sent))
        return p.getDefaultValue();
    return sent > 0.0f ? 1.0f : 0.0f;
}
} // namespace

// Every parameter of the tree, each way a value comes in: the host's notifying write, the tree's
// own plain write (a state restore, an attachment) and the processor's own setter.
TEST(NonFiniteWrites, EveryParameterHoldsTheDefaultForNaNAndTheNearerEndForAnInfinity)
{
    QuarvoAudioProcessor processor;
    const auto& params = processor.getParameters();
    ASSERT_EQ(params.size(), 607);
    int failures = 0;
    for (const float sent : { notANumber, infinity, -infinity })
    {
        for (auto* p : params)
        {
            auto& ranged = *dynamic_cast<juce::RangedAudioParameter*>(p);
            const auto id = ranged.getParameterID();
            const std::string what = id.toStdString() + " = " + std::to_string(sent);
            const float expected = expectedFor(ranged, sent);
            const float expectedPlain = ranged.convertFrom0to1(expected);
            const float before = ranged.getValue();

            ranged.setValueNotifyingHost(sent);
            const bool notified = ranged.getValue() == expected && plain(processor, id) == expectedPlain;
            EXPECT_EQ(ranged.getValue(), expected) << what;
            EXPECT_EQ(plain(processor, id), expectedPlain) << what;
            // A listener that converts what it was told, as the window's attachments do.
            EXPECT_EQ(ranged.convertFrom0to1(sent), expectedPlain) << what;
            EXPECT_EQ(ranged.convertTo0to1(ranged.convertFrom0to1(sent)), expected) << what;

            ranged.setValueNotifyingHost(before);
            processor.setParamNormalized(id, sent);
            const bool set = ranged.getValue() == expected;
            EXPECT_EQ(ranged.getValue(), expected) << what << " through setParamNormalized";
            ranged.setValueNotifyingHost(before);
            if (!(notified && set) && ++failures >= 10)
                return;
        }
    }
}

TEST(NonFiniteWrites, ASavedStateHoldsOnlyNumbersAfterEveryParameterWasSentNaN)
{
    QuarvoAudioProcessor processor;
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost(notANumber);
    const auto blob = saveState(processor);
    const auto xml = juce::parseXML(juce::String::fromUTF8(static_cast<const char*>(blob.getData()) + 8,
                                                           static_cast<int>(blob.getSize()) - 9));
    ASSERT_NE(xml, nullptr);
    int values = 0;
    for (const auto* param : xml->getChildIterator())
    {
        const auto text = param->getStringAttribute("value");
        EXPECT_TRUE(text.containsOnly("0123456789.-e")) << param->getStringAttribute("id") << " = " << text;
        EXPECT_TRUE(std::isfinite(text.getFloatValue())) << param->getStringAttribute("id");
        ++values;
    }
    EXPECT_EQ(values, 607);
    for (auto* p : processor.getParameters())
        EXPECT_EQ(p->getValue(), p->getDefaultValue());
}

// An announced NaN is followed by the stored default, announced from the message thread: the host's
// controller, which ignores what is announced during its own write, hears it then. Whichever
// thread announced the NaN (another one stands for the audio thread) only marks the parameter.
TEST(NonFiniteWrites, AnAnnouncedNaNIsFollowedByTheStoredDefaultFromTheMessageThread)
{
    QuarvoAudioProcessor processor;
    auto& volume = *processor.parameters.getParameter("volume");
    for (const bool fromAnotherThread : { false, true })
    {
        SCOPED_TRACE(fromAnotherThread ? "from another thread" : "from the message thread");
        Heard heard(volume);
        if (fromAnotherThread)
            std::thread([&volume] { volume.setValueNotifyingHost(notANumber); }).join();
        else
            volume.setValueNotifyingHost(notANumber);
        ASSERT_EQ(heard.values.size(), 1u);
        EXPECT_TRUE(std::isnan(heard.values[0]));
        EXPECT_EQ(volume.getValue(), volume.getDefaultValue());

        MessageLoop::waitUntil([&heard] { return heard.values.size() >= 2; }, "the stored value announced");
        ASSERT_EQ(heard.values.size(), 2u);
        EXPECT_EQ(heard.values[1], volume.getDefaultValue());
    }
}
