#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Window tests that share an X display disturb each other (keyboard focus, the pointer, which
// window is on top), so a test program keeps its display to itself for the whole run, holding a
// lock named after it. scripts/test.sh starts several screens and lists them in
// ZELKOR_TEST_DISPLAYS: each program takes the first one free, and they run side by side.
// Without that list the programs share the one DISPLAY and take turns on it.
class DisplayOfItsOwn
{
public:
    DisplayOfItsOwn()
    {
        auto candidates = juce::StringArray::fromTokens(
            juce::SystemStats::getEnvironmentVariable("ZELKOR_TEST_DISPLAYS", {}), false);
        if (candidates.isEmpty())
            candidates.add(juce::SystemStats::getEnvironmentVariable("DISPLAY", {}));

        for (const auto& display : candidates)
            if (take(display, LOCK_NB))
                return;
        // More programs than screens: wait for the first.
        take(candidates[0], 0);
    }

    ~DisplayOfItsOwn()
    {
        if (lockFile >= 0)
            close(lockFile);
    }

    DisplayOfItsOwn(const DisplayOfItsOwn&) = delete;
    DisplayOfItsOwn& operator=(const DisplayOfItsOwn&) = delete;

private:
    // Locks the display (released when the program ends) and points DISPLAY at it.
    bool take(const juce::String& display, int lockMode)
    {
        const auto lockName =
            "/tmp/zelkor-test-display-" + juce::File::createLegalFileName(display) + ".lock";
        const int fd = open(lockName.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        if (flock(fd, LOCK_EX | lockMode) != 0)
        {
            close(fd);
            return false;
        }
        lockFile = fd;
        setenv("DISPLAY", display.toRawUTF8(), 1);
        return true;
    }

    int lockFile = -1;
};
