// A host sends NaN or an infinity on every parameter of the built bundle, through JUCE's VST3
// hosting, before the plug-in's window opens and while it is open, with blocks running or not.
// The message loop empties within a bounded number of messages (a NaN once made a knob and its
// attachment post to each other for ever), the host reads back a number for every parameter, and
// the saved state holds only numbers.

#include "BundleInstance.h"
#include "support/JuceTestEnvironment.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Far more than setting every parameter and opening the window deliver here (a handful: the
// plug-in, attached to the host's loop, handles the parameters' changes as they come); a loop in
// which each message posts another passes it at once.
constexpr int messageBound = 10000;

// The host's handles on the plug-in's own parameters, in host order: all before the bypass switch
// that the framework's VST3 client adds after them (and before a parameter per MIDI controller and
// channel).
std::vector<juce::AudioProcessorParameter*> ourParameters(juce::AudioPluginInstance& plugin)
{
    std::vector<juce::AudioProcessorParameter*> ours;
    for (auto* p : plugin.getParameters())
    {
        if (p->getName(100) == "Bypass")
            break;
        ours.push_back(p);
    }
    return ours;
}

// Every parameter the host lists as the plug-in's: its own and the bypass switch.
void sendToEveryParameter(juce::AudioPluginInstance& plugin, float value)
{
    for (auto* p : ourParameters(plugin))
        p->setValue(value);
    for (auto* p : plugin.getParameters())
        if (p->getName(100) == "Bypass")
            p->setValue(value);
}

// What the plug-in saved: the state blob inside the host's own wrapping.
std::unique_ptr<juce::XmlElement> savedState(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation(hostState);
    const auto wrapping =
        juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    if (wrapping == nullptr || wrapping->getChildByName("IComponent") == nullptr)
        return nullptr;
    juce::MemoryBlock blob;
    blob.fromBase64Encoding(wrapping->getChildByName("IComponent")->getAllSubText());
    return juce::AudioProcessor::getXmlFromBinary(blob.getData(), static_cast<int>(blob.getSize()));
}

// What the host reads back for a value sent: the default for NaN, the nearer end for an
// infinity (the controller clamps it before the plug-in sees it).
float expectedReadBack(const juce::AudioProcessorParameter& p, float sent)
{
    if (std::isnan(sent))
        return p.getDefaultValue();
    return sent > 0.0f ? 1.0f : 0.0f;
}

// Every parameter reads back the number expected for what was sent (a first start keeps the
// values the host sent: the instance is no longer as it was made).
void expectReadBack(juce::AudioPluginInstance& plugin, float sent, const char* when)
{
    SCOPED_TRACE(when);
    const auto ours = ourParameters(plugin);
    ASSERT_EQ(ours.size(), 607u);
    if (std::isnan(sent))
    {
        // The plug-in tells the host the default it stored, from the window's timer on the host's
        // UI thread: the blocks' output changes reach the host's controller, not its own copy.
        MessageLoop::waitUntil(
            [&ours] {
                for (auto* p : ours)
                    if (std::isnan(p->getValue()))
                        return false;
                return true;
            },
            "the host to read back a number for every parameter");
    }
    else
    {
        // The host's copy is what it sent; it reads the plug-in's values afresh on a state load.
        juce::MemoryBlock state;
        plugin.getStateInformation(state);
        plugin.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    }
    int wrong = 0;
    for (auto* p : ours)
    {
        const float value = p->getValue();
        const bool right = std::isfinite(value) && value == expectedReadBack(*p, sent);
        EXPECT_TRUE(right) << p->getName(100) << " reads back " << value << " for " << sent;
        if (!right && ++wrong == 10)
            return;
    }
}

// Ends the program, failed, when the scope it watches has not ended within the patience: a hang
// inside the framework (the plug-in's message thread stuck in one message, and the host waiting
// for it while it attaches the window) cannot be interrupted otherwise.
class Watchdog
{
public:
    explicit Watchdog(std::string what)
        : watcher([this, what] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!ended.wait_for(lock, std::chrono::duration<double>(patience), [this] { return done; }))
              {
                  std::fprintf(stderr, "FAILED: %s did not end within %g s\n", what.c_str(), patience);
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        ended.notify_one();
        watcher.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    // Beyond the waits inside, which fail the test themselves.
    static constexpr double patience = 2 * MessageLoop::patienceSeconds;

    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread watcher;
};

void expectOnlyNumbersSaved(juce::AudioPluginInstance& plugin)
{
    const auto state = savedState(plugin);
    ASSERT_NE(state, nullptr);
    int values = 0;
    for (const auto* param : state->getChildIterator())
    {
        const auto text = param->getStringAttribute("value");
        EXPECT_TRUE(text.containsOnly("0123456789.-e") && std::isfinite(text.getDoubleValue()))
            << param->getStringAttribute("id") << " = " << text;
        ++values;
    }
    EXPECT_EQ(values, 607);
}
} // namespace

TEST(Vst3NonFiniteValues, EveryParameterSentNaNOrAnInfinityBeforeOrWhileTheWindowIsOpen)
{
    TemporaryHome home;
    for (const float sent : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE("sent " + std::to_string(sent));
        const Watchdog watchdog("sending " + std::to_string(sent) + " to every parameter");
        auto plugin = bundleInstance();
        ASSERT_NE(plugin, nullptr) << "no plug-in found in " << ZELKOR_VST3_BUNDLE_PATH;
        ASSERT_EQ(ourParameters(*plugin).size(), 607u);
        ASSERT_EQ(ourParameters(*plugin).front(), &hostParameter(*plugin, "waveform"));
        ASSERT_EQ(ourParameters(*plugin).back(), &hostParameter(*plugin, "s63_tie"));

        sendToEveryParameter(*plugin, sent);
        EXPECT_TRUE(MessageLoop::emptiesWithin(messageBound)) << "before the window opens";
        {
            const auto window = shownEditor(*plugin);
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(MessageLoop::emptiesWithin(messageBound)) << "opening the window";
            // The plug-in's view sits in the host's window at its first-start size.
            EXPECT_TRUE(window->isShowing());
            EXPECT_EQ(window->getWidth(), 990);
            expectReadBack(*plugin, sent, "sent before the window opened");
            expectOnlyNumbersSaved(*plugin);

            sendToEveryParameter(*plugin, 0.25f);
            EXPECT_TRUE(MessageLoop::emptiesWithin(messageBound));
            sendToEveryParameter(*plugin, sent);
            EXPECT_TRUE(MessageLoop::emptiesWithin(messageBound)) << "while the window is open";
            expectReadBack(*plugin, sent, "sent while the window was open");
            expectOnlyNumbersSaved(*plugin);
        }
        EXPECT_TRUE(MessageLoop::emptiesWithin(messageBound)) << "closing the window";
    }
}

// The host plays while it sends NaN: the blocks take the NaN and tell the host's controller of the
// stored defaults in their output changes, but this host keeps its own copy of each value as it
// sent it. Once the window is open, the plug-in tells the host again, as edits on its UI thread.
TEST(Vst3NonFiniteValues, NaNSentWhileTheHostPlaysReadsBackAsANumberOnceTheWindowIsOpen)
{
    TemporaryHome home;
    const Watchdog watchdog("sending NaN to every parameter of a playing instance");
    constexpr int blockSize = 512;
    auto plugin = preparedBundleInstance(44100.0, blockSize);
    ASSERT_NE(plugin, nullptr) << "no plug-in found in " << ZELKOR_VST3_BUNDLE_PATH;
    const auto ours = ourParameters(*plugin);
    ASSERT_EQ(ours.size(), 607u);

    sendToEveryParameter(*plugin, std::numeric_limits<float>::quiet_NaN());
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
        plugin->processBlock(buffer, midi);
    EXPECT_TRUE(MessageLoop::emptiesWithin(messageBound)) << "the blocks' output changes delivered";
    int stillNaN = 0;
    for (auto* p : ours)
        stillNaN += std::isnan(p->getValue()) ? 1 : 0;
    EXPECT_EQ(stillNaN, 607) << "the host's own copies, before the window opens";

    const auto window = shownEditor(*plugin);
    ASSERT_NE(window, nullptr);
    expectReadBack(*plugin, std::numeric_limits<float>::quiet_NaN(), "sent while the host played");
    expectOnlyNumbersSaved(*plugin);
}
