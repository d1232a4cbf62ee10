#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points HOME at a fresh temporary folder for the object's life, so that the user's own
// settings and presets are never read or written by a test. JUCE finds the user's
// application-data folder (~/.config on Linux) through HOME at each call.
class TemporaryHome
{
public:
    TemporaryHome()
        : previous(std::getenv("HOME") != nullptr ? std::getenv("HOME") : "")
    {
        folder = juce::File::createTempFile("zelkor-home");
        folder.createDirectory();
        setenv("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (previous.isNotEmpty())
            setenv("HOME", previous.toRawUTF8(), 1);
        else
            unsetenv("HOME");
        folder.deleteRecursively();
    }

    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const juce::File& path() const { return folder; }

private:
    juce::String previous;
    juce::File folder;
};
