#pragma once

// What the screen shows of a window, kept the way the window system keeps it: one picture that
// only the parts asked for are painted into (a repaint(area) anywhere inside the window, or an
// expose after a popup closed), each time with the clip reduced to those parts, as the
// framework's peer paints them. A view that draws stale state in a partial paint, or wrongly
// decides that a part needs no repaint, leaves a picture here that differs from a fresh
// window's whole picture of the same state. MessageLoop::settle(replica) paints what is pending
// after every message, so that each timer's repaint reaches the screen on its own, in the order
// the timers ask.

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

class ScreenReplica : public MessageLoop::Screen
{
public:
    // Takes over the repaints of `top` (the window's outermost component) from now on: they
    // land here and go no further. `scale` is the screen's pixels per unit of `top`.
    explicit ScreenReplica(juce::Component& topComponent, float pixelScale = 1.0f)
        : top(topComponent),
          scale(pixelScale),
          picture(juce::Image::RGB, physicalSize(topComponent.getWidth()),
                  physicalSize(topComponent.getHeight()), true, juce::SoftwareImageType())
    {
        top.setCachedComponentImage(new Invalidations(*this)); // the component owns it
        expose(top.getLocalBounds());
        paintPending();
    }

    ~ScreenReplica() override { top.setCachedComponentImage(nullptr); }

    ScreenReplica(const ScreenReplica&) = delete;
    ScreenReplica& operator=(const ScreenReplica&) = delete;

    // As the window system asks after something that covered the window went away.
    void expose(juce::Rectangle<int> area)
    {
        pending.add(
            (area.toFloat() * scale).getSmallestIntegerContainer().getIntersection(picture.getBounds()));
    }

    // Paints what is pending, as the peer does between two messages.
    void paintPending()
    {
        if (pending.isEmpty())
            return;
        paintInto(picture, top, scale, pending);
        pending.clear();
    }

    void afterMessage() override { paintPending(); }

    std::string leftToPaint() const override
    {
        return pending.isEmpty() ? std::string() : "areas asked or exposed since the last paint";
    }

    const juce::Image& screen() const { return picture; }

    // The whole picture of `component` at `scale`, as a freshly opened window first shows it.
    static juce::Image wholePicture(juce::Component& component, float scale = 1.0f)
    {
        juce::Image image(juce::Image::RGB, physicalSize(component.getWidth(), scale),
                          physicalSize(component.getHeight(), scale), true, juce::SoftwareImageType());
        paintInto(image, component, scale, juce::RectangleList<int>(image.getBounds()));
        return image;
    }

    // The smallest rectangle holding every pixel where a channel of the two pictures differs by
    // more than `tolerance` levels, or an empty rectangle.
    static juce::Rectangle<int> differingArea(const juce::Image& a, const juce::Image& b, int tolerance = 0)
    {
        if (a.getBounds() != b.getBounds())
            return a.getBounds().getUnion(b.getBounds());
        juce::Rectangle<int> area;
        forEachDifference(a, b, tolerance, [&area](int x, int y, int) {
            const juce::Rectangle<int> pixel(x, y, 1, 1);
            area = area.isEmpty() ? pixel : area.getUnion(pixel);
        });
        return area;
    }

    // `a` with every pixel that differs from `b` as above drawn magenta, for a person to find them.
    static juce::Image markedDifferences(const juce::Image& a, const juce::Image& b, int tolerance = 0)
    {
        auto marked = a.createCopy();
        forEachDifference(a, b, tolerance,
                          [&marked](int x, int y, int) { marked.setPixelAt(x, y, juce::Colours::magenta); });
        return marked;
    }

    // Calls visit(x, y, distance) for each pixel where a channel of the two pictures differs by
    // more than `tolerance` levels, with the largest channel difference there.
    template <typename Visit>
    static void forEachDifference(const juce::Image& a, const juce::Image& b, int tolerance, Visit&& visit)
    {
        const juce::Image::BitmapData da(a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db(b, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < std::min(da.height, db.height); ++y)
            for (int x = 0; x < std::min(da.width, db.width); ++x)
            {
                const auto pa = da.getPixelColour(x, y);
                const auto pb = db.getPixelColour(x, y);
                const int distance =
                    std::max({ std::abs(pa.getRed() - pb.getRed()), std::abs(pa.getGreen() - pb.getGreen()),
                               std::abs(pa.getBlue() - pb.getBlue()) });
                if (distance > tolerance)
                    visit(x, y, distance);
            }
    }

private:
    // Stands in for the component's image cache, which hears every area invalidated in the
    // component or any child on its way to the screen.
    struct Invalidations : juce::CachedComponentImage
    {
        explicit Invalidations(ScreenReplica& r)
            : replica(r)
        {
        }
        void paint(juce::Graphics&) override {}
        bool invalidateAll() override
        {
            replica.expose(replica.top.getLocalBounds());
            return false;
        }
        bool invalidate(const juce::Rectangle<int>& area) override
        {
            replica.expose(area);
            return false;
        }
        void releaseResources() override {}

        ScreenReplica& replica;
    };

    int physicalSize(int size) const { return physicalSize(size, scale); }

    static int physicalSize(int size, float scale)
    {
        return std::max(1, static_cast<int>(std::ceil(static_cast<float>(size) * scale)));
    }

    // What the peer does for a repaint: clear the parts, then paint the component clipped to them.
    static void paintInto(juce::Image& image, juce::Component& component, float scale,
                          const juce::RectangleList<int>& parts)
    {
        juce::Graphics g(image);
        g.reduceClipRegion(parts);
        g.fillAll(juce::Colours::black);
        g.addTransform(juce::AffineTransform::scale(scale));
        component.paintEntireComponent(g, true);
    }

    juce::Component& top;
    float scale;
    juce::Image picture;
    juce::RectangleList<int> pending;
};
