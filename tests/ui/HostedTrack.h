#pragma once

// One track of a host that shows the plug-in on Linux: an instance with its window open
// (EditorFixture.h), made inside a window of the host's (support/HostWindow.h), and the host's
// automation of it from a thread of the host's own. Message thread.

#include "EditorFixture.h"
#include "support/HostWindow.h"

#include <thread>

struct HostedTrack
{
    // The host's window at `topLeft` on the screen, shown, holding the plug-in's.
    HostedTrack(const XlibAtRunTime& host, juce::Point<int> topLeft)
        : hostWindow(host, *open.window, topLeft)
    {
    }

    // A host's automation from its own thread, which the window shows on its next tick.
    void automate(const juce::String& parameterId, float normalised)
    {
        auto* parameter = processor.parameters.getParameter(parameterId);
        std::thread([parameter, normalised] { parameter->setValueNotifyingHost(normalised); }).join();
    }

    QuarvoAudioProcessor processor;
    EditorFixture::OpenWindow open { processor };
    HostWindow hostWindow;
};
