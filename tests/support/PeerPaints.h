#pragma once

// Whether a desktop window's peer has painted all that was asked of it, for MessageLoop::settle.
// It watches the window's outermost component without changing what the window shows or does:
// - a stand-in for the component's image cache hears every repaint asked in the window and
//   passes it on to the peer (the peer paints its own component whole, never through that
//   cache);
// - a witness, a child that covers the whole window, draws nothing and lets the mouse through,
//   hears each paint: the peer paints all the areas it has collected in one go, and every such
//   paint reaches the witness, since any area lies within it.
// A paint after the last repaint asked has flushed them all. A window taken off the desktop after
// its first paint has nothing left to paint until it is back (it then paints whole). The component
// must have no image cache of its own, keep its size while watched, and outlive this. Message
// thread only.

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <utility>

class PeerPaints : public MessageLoop::Screen
{
public:
    explicit PeerPaints(juce::Component& outermost)
        : top(outermost)
    {
        EXPECT_EQ(top.getCachedComponentImage(), nullptr) << "the window has an image cache";
        witness.setInterceptsMouseClicks(false, false);
        witness.setBounds(top.getLocalBounds());
        top.addAndMakeVisible(witness);
        top.setCachedComponentImage(new RepaintsAsked(*this)); // the component owns it
    }

    ~PeerPaints() override
    {
        top.setCachedComponentImage(nullptr);
        top.removeChildComponent(&witness);
    }

    PeerPaints(const PeerPaints&) = delete;
    PeerPaints& operator=(const PeerPaints&) = delete;

    std::string leftToPaint() const override
    {
        if (witness.paints == 0)
            return "the window's first paint";
        if (!top.isOnDesktop())
            return "";
        return askedSinceLastPaint ? "the areas asked since the last paint" : "";
    }

    int paints() const { return witness.paints; }

    // Called once, at the next paint, before anything is drawn over the window's children.
    std::function<void()> onNextPaint;

private:
    struct Witness : juce::Component
    {
        explicit Witness(PeerPaints& w)
            : watch(w)
        {
        }

        void paint(juce::Graphics&) override
        {
            ++paints;
            watch.askedSinceLastPaint = false;
            if (watch.onNextPaint)
                std::exchange(watch.onNextPaint, nullptr)();
        }

        PeerPaints& watch;
        int paints = 0;
    };

    struct RepaintsAsked : juce::CachedComponentImage
    {
        explicit RepaintsAsked(PeerPaints& w)
            : watch(w)
        {
        }
        void paint(juce::Graphics&) override {}
        bool invalidateAll() override { return invalidate(watch.top.getLocalBounds()); }
        bool invalidate(const juce::Rectangle<int>& area) override
        {
            // The peer drops an area outside the window; it will paint nothing for it.
            if (!area.getIntersection(watch.top.getLocalBounds()).isEmpty())
                watch.askedSinceLastPaint = true;
            return true; // on to the peer
        }
        void releaseResources() override {}

        PeerPaints& watch;
    };

    juce::Component& top;
    Witness witness { *this };
    bool askedSinceLastPaint = false;
};
