#pragma once

// A processor with its plug-in window open, as a host opens it: the zoom wrapper that
// createEditor returns, around the editor. The preferences folder lives under the temporary
// HOME that the GUI test program sets; `forgetPreferences` empties it for a first start.

#include "core/PluginProcessor.h"
#include "support/EditorProbe.h"
#include "support/MessageLoop.h"
#include "ui/editor/PluginEditor.h"
#include "ui/editor/Preferences.h"
#include "ui/editor/ZoomableEditor.h"

#include <gtest/gtest.h>

#include <memory>

namespace EditorFixture
{
// Removes the settings folder (preferences and custom presets), refusing anything outside the
// temporary HOME so that a stray run never touches a user's own settings.
inline void forgetPreferences()
{
    const auto folder = Preferences::settingsFolder();
    ASSERT_TRUE(folder.getFullPathName().contains("zelkor-home")) << folder.getFullPathName();
    folder.deleteRecursively();
}

// Stores a saved zoom, so that a window opens without a first start.
inline void rememberZoom(int percent)
{
    forgetPreferences();
    ASSERT_TRUE(Preferences::writeZoomPercent(percent));
}

// Puts a folder that holds a file where the preferences file belongs: no write can replace it.
inline void blockPreferencesFile()
{
    forgetPreferences();
    ASSERT_TRUE(Preferences::prefsFile().getChildFile("keep").create());
}

struct OpenWindow
{
    explicit OpenWindow(QuarvoAudioProcessor& p)
        : processor(p),
          window(dynamic_cast<ZoomableEditor*>(p.createEditor()))
    {
    }

    QuarvoAudioProcessorEditor& editor() const
    {
        return dynamic_cast<QuarvoAudioProcessorEditor&>(window->getContent());
    }

    // Embeds the window on the desktop and shows it, as a host does once it attaches the view.
    void show() const
    {
        window->addToDesktop(0);
        window->setVisible(true);
    }

    // The editor's insides.
    EditorProbe probe() const { return EditorProbe { editor() }; }

    // Closes the window as a host does, by deleting the wrapper.
    void close() { window.reset(); }

    QuarvoAudioProcessor& processor;
    std::unique_ptr<ZoomableEditor> window;
};
} // namespace EditorFixture
