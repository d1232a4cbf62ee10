#pragma once

// The pointer and the desktop's settings belong to the whole screen, so a host test that moves
// the one or sets the other runs its checks in a fresh run of this program on a 1920 x 1080 screen
// of its own (support/ScreenOfSize.h), where no other test's window lies under the pointer:
//   if (!onAScreenOfItsOwn()) { runOnAScreenOfItsOwn(); return; }

#include "support/ScreenOfSize.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Set in the run of this program on a screen of its own.
inline constexpr char screenOfItsOwnVariable[] = "ZELKOR_OWN_SCREEN";

// Whether this is the run a test started on a screen of its own.
inline bool onAScreenOfItsOwn()
{
    return std::getenv(screenOfItsOwnVariable) != nullptr;
}

// Runs the current test again there; the test fails when that run does.
inline void runOnAScreenOfItsOwn()
{
    ScreenOfSize screen(1920, 1080);
    ASSERT_FALSE(screen.display().empty()) << "no Xvfb";
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    EXPECT_EQ(screen.runThisProgram(
                  { filter }, { "DISPLAY=" + screen.display(), std::string(screenOfItsOwnVariable) + "=1" }),
              0)
        << "the checks on a screen of their own failed (their output is above)";
}
