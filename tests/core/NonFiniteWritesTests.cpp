// What a parameter makes of a non-finite value, whichever way it comes: NaN is the default, an
// infinity the nearer end of the range. The parameter, its listeners' conversions, the tree's
// plain value and the saved state all hold a number.
#include "core/PluginProcessor.h"
#include "support/JuceTestEnvironment.h"
#include "support/MessageLoop.h"
#include "support/ProcessorHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

using namespace testing_support;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// What one parameter's listeners are told, in order, and on which thread.
class Heard : public juce::AudioProcessorParameter::Listener
{
public:
    explicit Heard(juce::AudioProcessorParameter& p)
        : parameter(p)
    {
        parameter.addListener(this);
    }
    ~Heard() override { parameter.removeListener(this); }

    void parameterValueChanged(int, float value) override
    {
        values.push_back(value);
        threads.push_back(std::this_thread::get_id());
    }
    void parameterGestureChanged(int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    std::vector<float> values;
    std::vector<std::thread::id> threads;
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

// An announced NaN is followed by the stored default, announced where the host's VST3 controller
// hears it outside its own write, once on each route: at the start of the next block, on the
// thread that runs it (which the framework's client passes to the host as the block's output), and
// from the window's timer when the message thread is the host's UI thread, as a test program's
// main thread is (which the client passes to the host as an edit). Until one of them comes nothing
// more is announced, whichever thread announced the NaN (another one stands for the audio thread);
// the parameter holds its default at once.
TEST(NonFiniteWrites, AnAnnouncedNaNIsFollowedByTheStoredDefaultOnceFromABlockAndOnceOnTheHostsUiThread)
{
    QuarvoAudioProcessor processor;
    processor.prepareToPlay(44100.0, 256);
    auto& volume = *processor.parameters.getParameter("volume");
    const auto block = [&processor] {
        juce::AudioBuffer<float> buffer(2, 256);
        juce::MidiBuffer midi;
        processor.processBlock(buffer, midi);
    };
    const struct
    {
        const char* what;
        bool nanFromAnotherThread;
        std::function<void()> followUp;
        bool onAnotherThread;
    } cases[] {
        { "a NaN from the message thread, a block on another thread", false,
          [&block] { std::thread(block).join(); }, true },
        { "a NaN from another thread, a block on another thread", true,
          [&block] { std::thread(block).join(); }, true },
        { "a NaN from another thread, a bypassed block", true,
          [&processor] {
              std::thread([&processor] {
                  juce::AudioBuffer<float> buffer(2, 256);
                  juce::MidiBuffer midi;
                  processor.processBlockBypassed(buffer, midi);
              }).join();
          },
          true },
        { "a NaN from another thread, the window's timer on the host's UI thread", true,
          [&processor] { processor.followUpNaNsOnHostsUiThread(); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Heard heard(volume);
        if (c.nanFromAnotherThread)
            std::thread([&volume] { volume.setValueNotifyingHost(notANumber); }).join();
        else
            volume.setValueNotifyingHost(notANumber);
        ASSERT_EQ(heard.values.size(), 1u);
        EXPECT_TRUE(std::isnan(heard.values[0]));
        EXPECT_EQ(volume.getValue(), volume.getDefaultValue());

        // Nothing runs by itself in the meantime.
        MessageLoop::drain();
        EXPECT_EQ(heard.values.size(), 1u);

        c.followUp();
        ASSERT_EQ(heard.values.size(), 2u);
        EXPECT_EQ(heard.values[1], volume.getDefaultValue());
        EXPECT_EQ(heard.threads[1] != std::this_thread::get_id(), c.onAnotherThread);

        // Once on the other route too, then neither has anything more to tell.
        block();
        processor.followUpNaNsOnHostsUiThread();
        ASSERT_EQ(heard.values.size(), 3u);
        EXPECT_EQ(heard.values[2], volume.getDefaultValue());
        block();
        processor.followUpNaNsOnHostsUiThread();
        EXPECT_EQ(heard.values.size(), 3u);
    }
}

// The framework's own message thread inside a Linux host (one of its threads, running while no
// view has attached the host's run loop) is never the host's UI thread: the window's timer there
// leaves the stored default for the next block to announce.
TEST(NonFiniteWrites, TheWindowsTimerOnAMessageThreadOfTheFrameworksOwnAnnouncesNothing)
{
    QuarvoAudioProcessor processor;
    auto& volume = *processor.parameters.getParameter("volume");
    Heard heard(volume);
    volume.setValueNotifyingHost(notANumber);

    struct FrameworkMessageThread : juce::Thread
    {
        explicit FrameworkMessageThread(QuarvoAudioProcessor& p)
            : juce::Thread("message thread of the framework's own"),
              processor(p)
        {
        }
        void run() override
        {
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            sawItself = juce::MessageManager::existsAndIsCurrentThread();
            processor.followUpNaNsOnHostsUiThread();
        }
        QuarvoAudioProcessor& processor;
        bool sawItself = false;
    } frameworkThread(processor);
    frameworkThread.startThread();
    const bool ended = frameworkThread.waitForThreadToExit(10000);
    // The message thread is this one again, as a host's view would make it.
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(frameworkThread.sawItself);
    EXPECT_EQ(heard.values.size(), 1u);

    processor.followUpNaNsOnHostsUiThread();
    ASSERT_EQ(heard.values.size(), 2u);
    EXPECT_EQ(heard.values[1], volume.getDefaultValue());
}
