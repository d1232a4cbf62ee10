// The GUI tests need JUCE's message manager and GUI support alive while they run, and a display
// of their own (xvfb-run in CI). Listing the tests needs neither. HOME is a temporary folder for
// the whole run, so the window's preferences and presets never touch the user's own.
#include "support/DisplayOfItsOwn.h"
#include "support/TemporaryHome.h"
#include "support/WindowManagerAtoms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    const DisplayOfItsOwn display;
    TemporaryHome home;
    const WindowManagerAtoms windowManagerAtoms;
    juce::ScopedJuceInitialiser_GUI gui;
    return RUN_ALL_TESTS();
}
