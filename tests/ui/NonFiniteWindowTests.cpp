// A host's NaN or infinity on every parameter, sent before the window opens or while it is open,
// leaves the window painting and every knob showing a number. A NaN once froze the window: a
// knob's attachment and its slider handed it back and forth for ever.

#include "EditorFixture.h"
#include "RenderToPng.h"

#include "support/PeerPaints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

using EditorFixture::OpenWindow;

namespace
{
// From the message thread, as a host's controller sends it, then from another thread, as the
// host's automation reaches the processor.
void sendToEveryParameter(QuarvoAudioProcessor& processor, float value)
{
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost(value);
    std::thread([&processor, value] {
        for (auto* p : processor.getParameters())
            p->setValueNotifyingHost(value);
    }).join();
}

// The window's sliders whose value is not a number, by name.
juce::StringArray slidersWithoutANumber(juce::Component& component)
{
    juce::StringArray found;
    if (auto* slider = dynamic_cast<juce::Slider*>(&component))
        if (!std::isfinite(slider->getValue()))
            found.add(slider->getName() + " " + slider->getTooltip());
    for (auto* child : component.getChildren())
        found.addArray(slidersWithoutANumber(*child));
    return found;
}
} // namespace

TEST(NonFiniteWindow, NaNOrAnInfinityOnEveryParameterBeforeOrWhileItIsOpenLeavesTheWindowPainting)
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    for (const float sent : { notANumber, infinity, -infinity })
    {
        for (const bool whileOpen : { false, true })
        {
            SCOPED_TRACE(std::to_string(sent) + (whileOpen ? ", sent while open" : ", sent before opening"));
            EditorFixture::rememberZoom(100);
            QuarvoAudioProcessor processor;
            if (!whileOpen)
                sendToEveryParameter(processor, sent);
            OpenWindow open(processor);
            open.window->addToDesktop(0);
            open.window->setVisible(true);
            {
                PeerPaints peer(*open.window);
                MessageLoop::settle(peer);
                if (whileOpen)
                {
                    // Away from the defaults first, so that NaN, read as the default, changes what shows.
                    sendToEveryParameter(processor, 0.25f);
                    MessageLoop::settle(peer, 2);
                    const int paintsBefore = peer.paints();
                    sendToEveryParameter(processor, sent);
                    MessageLoop::settle(peer, 2);
                    EXPECT_GT(peer.paints(), paintsBefore);
                }
            }
            EXPECT_TRUE(slidersWithoutANumber(*open.window).isEmpty())
                << slidersWithoutANumber(*open.window).joinIntoString(", ");
            int nonFinite = 0;
            for (auto* p : processor.getParameters())
                nonFinite += std::isfinite(p->getValue()) ? 0 : 1;
            EXPECT_EQ(nonFinite, 0);
            if (std::isnan(sent) && whileOpen)
                RenderToPng::writeComponent(*open.window, "window-after-nan-on-every-parameter");
            open.window->removeFromDesktop();
        }
    }
}
