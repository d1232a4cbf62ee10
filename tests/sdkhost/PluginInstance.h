#pragma once

// One instance of the plug-in as a VST3 host makes it: the component and its controller,
// connected to each other directly, the controller's state read from the component's, and the
// instance's EditRecorder as its component handler. The thread that makes it is the host's UI
// thread: the controller and the view are called there, the component's processing runs on an
// audio thread of the instance's own, and release() may come on any thread.

#include "EditRecorder.h"
#include "PluginModule.h"
#include "UiLoop.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class XlibAtRunTime;

class PluginInstance
{
public:
    using ParamID = Steinberg::Vst::ParamID;

    // A new instance of the module's plug-in; the recorder and the module outlive it.
    explicit PluginInstance(EditRecorder& handler, const PluginModule& module = PluginModule::loaded());
    // Releases what release() has not, component first.
    ~PluginInstance();

    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    // Whether the component and the controller were made and connected.
    bool made() const { return component != nullptr && controller != nullptr && processor != nullptr; }

    Steinberg::Vst::IEditController& editController() const { return *controller; }
    Steinberg::Vst::IComponent& audioComponent() const { return *component; }

    // The host's ID of one of the plug-in's parameters, from its string ID, as the framework's
    // client names them (a hash of the ID, top bit cleared).
    static ParamID idOf(const char* parameterId);
    // The controller's description of a parameter (its flags name the bypass switch); none when
    // the controller has no such parameter.
    std::optional<Steinberg::Vst::ParameterInfo> infoOf(ParamID id) const;

    // Processing: blocks of 256 samples on the instance's audio thread, one every few
    // milliseconds, until stopProcessing().
    void startProcessing();
    void stopProcessing();
    // A change the host's automation sends with the next block.
    void sendThroughProcess(ParamID id, double value);
    // A key pressed at the next block's start.
    void pressKey(int pitch);
    // The blocks processed so far.
    int blocksDone() const { return blocks.load(); }
    // The largest sample of the blocks since the last call.
    float takePeak();
    // The output parameter changes of the blocks since the last call, in order, each handed to the
    // controller as a host does (UI thread).
    std::vector<std::pair<ParamID, double>> forwardOutputChanges();

    // The plug-in's view in a window of the host's on the UI thread's loop (UI thread).
    bool openView(UiLoop& loop, const XlibAtRunTime& x);
    // How a host is done with a view: removed() and then its frame taken away, as VST3 has it; the
    // frame taken away first, then removed(); or the view released as it is, still attached, with
    // its frame (as some hosts do when they close the window it lies in).
    enum class ViewEnd
    {
        removed,
        frameTakenFirst,
        dropped
    };
    void closeView(ViewEnd how = ViewEnd::removed);
    bool viewOpen() const { return view != nullptr; }
    Steinberg::IPlugView& plugView() const { return *view; }
    // The host's window the open view sits in, and the view's size in it.
    unsigned long hostWindow() const { return parentWindow; }
    Steinberg::ViewRect viewSize() const;

    enum class Order
    {
        componentFirst,
        controllerFirst
    };
    // Everything a host does to be done with the instance, on the calling thread: processing
    // stopped, the two sides disconnected, then each terminated and released, in `order`. The
    // view must be closed first.
    void release(Order order);

private:
    void runAudioThread();
    void processBlock();

    EditRecorder& recorder;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;

    std::unique_ptr<ViewFrame> frame;
    Steinberg::IPlugView* view = nullptr;
    unsigned long parentWindow = 0;

    std::thread audioThread;
    std::atomic<bool> processing { false };
    std::atomic<int> blocks { 0 };
    std::mutex exchange;
    std::vector<std::pair<ParamID, double>> toSend;
    std::vector<int> keysToPress;
    std::vector<std::pair<ParamID, double>> outputChanges;
    float peak = 0.0f;
};
