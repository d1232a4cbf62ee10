#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Window tests that share an X display disturb each other (keyboard focus, the pointer, which
// window is on top), so a test program keeps its display to itself for the whole run. When
// ctest hands it a display of its own (scripts/test.sh starts several and tells ctest through a
// resource file), it takes that one and the programs run side by side. Either way it holds a
// lock named after the display, so two programs run by hand on one display take turns.
class DisplayOfItsOwn
{
public:
    DisplayOfItsOwn()
    {
        // ctest's form: "id:<display number>,slots:1".
        const juce::String allocated =
            juce::SystemStats::getEnvironmentVariable("CTEST_RESOURCE_GROUP_0_DISPLAY", {});
        if (allocated.startsWith("id:"))
        {
            const auto number =
                allocated.fromFirstOccurrenceOf("id:", false, false).upToFirstOccurrenceOf(",", false, false);
            setenv("DISPLAY", (":" + number).toRawUTF8(), 1);
        }

        const auto display = juce::SystemStats::getEnvironmentVariable("DISPLAY", {});
        const auto lockName =
            "/tmp/zelkor-test-display-" + juce::File::createLegalFileName(display) + ".lock";
        lockFile = open(lockName.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lockFile >= 0)
            flock(lockFile, LOCK_EX); // released when the program ends
    }

    ~DisplayOfItsOwn()
    {
        if (lockFile >= 0)
            close(lockFile);
    }

    DisplayOfItsOwn(const DisplayOfItsOwn&) = delete;
    DisplayOfItsOwn& operator=(const DisplayOfItsOwn&) = delete;

private:
    int lockFile = -1;
};
