// A VST3 host written against the SDK's interfaces alone, as hosts in C or Python are: it loads
// the built bundle's library itself and has no framework of its own, so the plug-in runs as it
// does there (the framework's own message thread, no run loop until a view attaches one). HOME is
// a temporary folder for the run, so the window's preferences never touch the user's own, and the
// program keeps an X display to itself for the views it opens.

#include "PluginModule.h"

#include "support/DisplayOfItsOwn.h"
#include "support/WindowManagerAtoms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    // A test run again in a process of its own (NoDisplayTests.cpp) is given its DISPLAY, under
    // the display its parent holds.
    const bool childOfATest = std::getenv("ZELKOR_SDKHOST_NO_DISPLAY_CHILD") != nullptr;
    std::optional<DisplayOfItsOwn> display;
    std::optional<WindowManagerAtoms> windowManagerAtoms;
    if (!childOfATest)
    {
        display.emplace();
        windowManagerAtoms.emplace();
    }
    std::string home = (std::filesystem::temp_directory_path() / "zelkor-sdkhost-XXXXXX").string();
    if (mkdtemp(home.data()) == nullptr)
        return 1;
    setenv("HOME", home.c_str(), 1);

    int result = 1;
    {
        const PluginModule module(ZELKOR_VST3_LIBRARY);
        if (module.error().empty())
            result = RUN_ALL_TESTS();
        else
            std::fprintf(stderr, "cannot load %s: %s\n", ZELKOR_VST3_LIBRARY, module.error().c_str());
    }
    std::filesystem::remove_all(home);
    return result;
}
