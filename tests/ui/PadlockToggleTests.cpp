/*
 * Checks PadlockToggle against the lock style it wraps. A reference ToggleButton drawn through its
 * own LockButtonLookAndFeel gives the expected pixels. The toggle must match them, and every live
 * toggle must share one style instance through a shared resource pointer. It must also follow and
 * write only the parameter it is attached to, and drop that binding when destroyed.
 */
#include "TestImages.h"

#include "core/ParamIDs.h"
#include "core/PluginProcessor.h"
#include "support/ProcessorHelpers.h"
#include "ui/controls/PadlockToggle.h"
#include "ui/style/LockButtonLookAndFeel.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The padlock drawn straight through the style, as every padlock looked before the style was shared.
juce::Image drawnByTheStyle(bool on)
{
    LockButtonLookAndFeel style;
    juce::ToggleButton reference("Lock");
    reference.setSize(26, 15);
    reference.setLookAndFeel(&style);
    reference.setToggleState(on, juce::dontSendNotification);
    // Both images are taken at twice the size, so the comparison also covers the high-density
    // drawing.
    auto image = reference.createComponentSnapshot(reference.getLocalBounds(), true, 2.0f);
    // Clearing the look and feel detaches the button from the local style before either is
    // destroyed.
    reference.setLookAndFeel(nullptr);
    return image;
}

TEST(PadlockToggle, DrawsExactlyAsTheLockStyleDoes)
{
    for (const bool on : { false, true })
    {
        PadlockToggle lock;
        lock.setSize(26, 15);
        lock.setToggleState(on, juce::dontSendNotification);
        const auto image = lock.createComponentSnapshot(lock.getLocalBounds(), true, 2.0f);
        EXPECT_TRUE(TestImages::samePixels(image, drawnByTheStyle(on))) << "on = " << on;
        EXPECT_EQ(lock.getButtonText(), "Lock");
    }
}

TEST(PadlockToggle, EveryPadlockSharesOneStyleThatGoesWithTheLast)
{
    const auto first = std::make_unique<PadlockToggle>();
    auto second = std::make_unique<PadlockToggle>();
    auto* style = dynamic_cast<LockButtonLookAndFeel*>(&first->getLookAndFeel());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(&second->getLookAndFeel(), style);

    const juce::SharedResourcePointer<LockButtonLookAndFeel> shared;
    EXPECT_EQ(&shared.getObject(), style);
    // There is one reference for each of the two toggles and one for this pointer: 3, then 2 once
    // the second toggle is gone.
    EXPECT_EQ(shared.getReferenceCount(), 3);
    second.reset();
    EXPECT_EQ(shared.getReferenceCount(), 2);
}

TEST(PadlockToggle, FollowsAndWritesItsParameterOnly)
{
    QuarvoAudioProcessor processor;
    const juce::String* const lockIds[] { &ParamIDs::osc1Locked, &ParamIDs::filterLocked,
                                          &ParamIDs::seqLocked };
    for (const auto* id : lockIds)
    {
        SCOPED_TRACE(id->toStdString());
        PadlockToggle lock;
        lock.attach(processor.parameters, *id);
        EXPECT_FALSE(lock.getToggleState());

        processor.setParamNormalized(*id, 1.0f);
        EXPECT_TRUE(lock.getToggleState());

        // A synchronous toggle change writes the parameter at once, as plain 0 or 1.
        lock.setToggleState(false, juce::sendNotificationSync);
        EXPECT_EQ(testing_support::plain(processor, *id), 0.0f);
        lock.setToggleState(true, juce::sendNotificationSync);
        EXPECT_EQ(testing_support::plain(processor, *id), 1.0f);
        // Another lock parameter stays at 0, so the toggle writes only the parameter it was
        // attached to.
        EXPECT_EQ(testing_support::plain(processor, ParamIDs::masterLocked), 0.0f);
        // Set back to 0 so the processor returns to its defaults before the next id.
        processor.setParamNormalized(*id, 0.0f);
    }
}

TEST(PadlockToggle, ItsBindingGoesWithIt)
{
    QuarvoAudioProcessor processor;
    {
        PadlockToggle lock;
        lock.attach(processor.parameters, ParamIDs::modLocked);
    }
    // A binding left behind would write to the destroyed toggle here (the sanitizer build sees it).
    processor.setParamNormalized(ParamIDs::modLocked, 1.0f);
    // The parameter still takes the value with no toggle listening.
    EXPECT_EQ(testing_support::plain(processor, ParamIDs::modLocked), 1.0f);
}
} // namespace
