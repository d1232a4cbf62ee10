#pragma once

// A combo box's list on the screen of Xvfb, used through the X server (XTEST) as a user uses it:
// its own window, which takes the system's focus from the plug-in's window while it is open.

#include "support/MessageLoop.h"
#include "support/XTestInput.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// Whether a box's list is open: the only modal component a window here shows.
inline bool boxListOpen()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
}

// Opens the box's list with the pointer and touches its first item: a press in the list's window
// gives that window the system's focus. Whether the tap chooses the item (the list takes a release
// as a choice only once it has been open a while), Escape closes the list if it is still open.
// Call it inside ASSERT_NO_FATAL_FAILURE.
inline void touchTheFirstItemOfTheList(XTestInput& input, const juce::ComboBox& box)
{
    input.tapAt(box.getScreenBounds().getCentre());
    ASSERT_TRUE(MessageLoop::waitUntil([] { return boxListOpen(); }, "the list"));
    const auto* list = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE(list, nullptr);
    input.tapAt({ list->getScreenBounds().getCentreX(), list->getScreenY() + 8 });
    MessageLoop::drain();
    input.type(XTestInput::escapeKey);
    ASSERT_TRUE(MessageLoop::waitUntil([] { return !boxListOpen(); }, "the list to close"));
    MessageLoop::settle();
}
