#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

// Window tests that share an X display disturb each other (keyboard focus, the pointer, which
// window is on top), so a test program keeps its display to itself for the whole run, holding a
// lock named after it. scripts/test.sh starts several screens and lists them in
// ZELKOR_TEST_DISPLAYS: each program takes the first one free, and they run side by side.
// Without that list the programs share the one DISPLAY and take turns on it. Plain C++, for test
// programs with and without the framework.
class DisplayOfItsOwn
{
public:
    DisplayOfItsOwn()
    {
        std::vector<std::string> candidates;
        std::istringstream listed(variable("ZELKOR_TEST_DISPLAYS"));
        for (std::string display; listed >> display;)
            candidates.push_back(display);
        if (candidates.empty())
            candidates.push_back(variable("DISPLAY"));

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
    bool take(const std::string& display, int lockMode)
    {
        const auto lockName = "/tmp/zelkor-test-display-" + legalFileName(display) + ".lock";
        const int fd = open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        if (flock(fd, LOCK_EX | lockMode) != 0)
        {
            close(fd);
            return false;
        }
        lockFile = fd;
        setenv("DISPLAY", display.c_str(), 1);
        return true;
    }

    static std::string variable(const char* name)
    {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "";
    }

    // The display's name with the characters a file name may not hold (":" among them) left out,
    // as the lock files have always been named.
    static std::string legalFileName(const std::string& display)
    {
        std::string name;
        for (const char c : display)
            if (std::string_view("\"#@,;:<>*^|?\\/").find(c) == std::string_view::npos)
                name += c;
        return name;
    }

    int lockFile = -1;
};
