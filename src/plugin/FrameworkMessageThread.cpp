// The framework's own message thread inside a Linux host (the VST3 client's "JUCE Plugin Message
// Thread", which delivers messages while no view has attached the host's run loop), kept in being
// by each instance as the client's component keeps it (core/MessageThreadHold.h). Its class is
// the client's, declared with the X headers, which this file alone asks for, before anything else
// includes the GUI module.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

#include "core/MessageThreadHold.h"
#include "plugin/FrameworkMessageThread.h"

namespace
{
// The framework first, so that it goes last.
struct FrameworkMessageThread
{
    juce::ScopedJuceInitialiser_GUI framework;
    juce::SharedResourcePointer<juce::MessageThread> thread;
};

std::shared_ptr<void> keepFrameworkMessageThread()
{
    return std::make_shared<FrameworkMessageThread>();
}
} // namespace

void useFrameworkMessageThread()
{
    MessageThreadHold::keepMessageThreadWith(&keepFrameworkMessageThread);
}
