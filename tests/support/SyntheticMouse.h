#pragma once

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse input for GUI tests, two ways:
// - SyntheticMouse::press / drag / release call a component's handlers directly with made-up
//   events: enough for widgets that only read the position and the buttons;
// - DesktopMouse sends input through a desktop window's peer, as the windowing system does, so a
//   gesture runs through the framework's own mouse handling (drag and drop included).
namespace SyntheticMouse
{
inline juce::MouseEvent event(juce::Component& target, juce::Point<float> position,
                              juce::Point<float> downPosition, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             mods,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &target,
             &target,
             now,
             downPosition,
             now,
             1,
             position != downPosition };
}

inline const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };

// Press, drag through each point in turn, release: the handlers see one whole gesture.
inline void gesture(juce::Component& target, juce::Point<float> from,
                    std::initializer_list<juce::Point<float>> path, juce::ModifierKeys mods = left)
{
    target.mouseDown(event(target, from, from, mods));
    auto last = from;
    for (const auto point : path)
    {
        target.mouseDrag(event(target, point, from, mods));
        last = point;
    }
    target.mouseUp(event(target, last, from, juce::ModifierKeys()));
}

inline void click(juce::Component& target, juce::Point<float> at, juce::ModifierKeys mods = left)
{
    gesture(target, at, {}, mods);
}
} // namespace SyntheticMouse

// A desktop window around a component, fed mouse input through its peer.
class DesktopMouse
{
public:
    explicit DesktopMouse(juce::Component& windowContent)
        : window(windowContent)
    {
        window.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        window.setVisible(true);
    }

    ~DesktopMouse()
    {
        if (isDown)
            release(window, {});
        window.removeFromDesktop();
    }

    void press(juce::Component& c, juce::Point<float> local)
    {
        isDown = true;
        send(c, local, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    }

    void moveTo(juce::Component& c, juce::Point<float> local)
    {
        send(c, local,
             isDown ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys());
    }

    void release(juce::Component& c, juce::Point<float> local)
    {
        isDown = false;
        send(c, local, juce::ModifierKeys());
    }

    // A finished drag's image goes away on its own timer.
    static void waitForDragToEnd(const juce::DragAndDropContainer& container)
    {
        MessageLoop::waitUntil([&container] { return !container.isDragAndDropActive(); },
                               "the finished drag's image to go away");
    }

private:
    void send(juce::Component& c, juce::Point<float> local, juce::ModifierKeys mods)
    {
        if (auto* peer = window.getPeer())
            peer->handleMouseEvent(
                juce::MouseInputSource::InputSourceType::mouse, window.getLocalPoint(&c, local), mods,
                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                juce::Time::currentTimeMillis());
    }

    juce::Component& window;
    bool isDown = false;
};
