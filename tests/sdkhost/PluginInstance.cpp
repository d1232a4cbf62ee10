/*
 * Hosts one plug-in instance: the constructor makes the component and controller from the module's
 * factory, connects them, copies the component's state into the controller and sets up one stereo
 * output. startProcessing runs processBlock on an audio thread every few milliseconds. The UI
 * thread feeds that thread keys and parameter changes and reads back the peak and output changes,
 * all passed under the exchange mutex. release stops processing, disconnects the two sides, then
 * terminates them in the chosen order; the destructor closes the view and releases component
 * first.
 */
#include "PluginInstance.h"

#include "EventList.h"
#include "HostApplication.h"
#include "MemoryStream.h"
#include "ParameterChanges.h"
#include "StereoOutputBlock.h"

#include "support/XlibAtRunTime.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace
{
constexpr int blockSize = 256;
constexpr double sampleRate = 44100.0;

// One host context shared by every instance, made on first use and given to both sides'
// initialize.
HostApplication& hostApplication()
{
    static HostApplication host;
    return host;
}

// Null when the object is null or lacks the interface; a non-null result carries the reference
// queryInterface adds, which releaseAndClear later drops.
template <typename Interface>
Interface* queried(Steinberg::FUnknown* object)
{
    void* found = nullptr;
    if (object == nullptr || object->queryInterface(Interface::iid.toTUID(), &found) != Steinberg::kResultOk)
        return nullptr;
    return static_cast<Interface*>(found);
}

template <typename Interface>
void releaseAndClear(Interface*& object)
{
    if (object != nullptr)
        object->release();
    object = nullptr;
}
} // namespace

PluginInstance::PluginInstance(EditRecorder& handler, const PluginModule& module)
    : recorder(handler)
{
    auto& factory = module.factory();
    void* made = nullptr;
    // On any failure the constructor returns early and leaves the later pointers null; made() is
    // how callers learn it.
    if (factory.createInstance(module.componentClass(), Steinberg::Vst::IComponent::iid.toTUID(), &made)
        != Steinberg::kResultOk)
        return;
    component = static_cast<Steinberg::Vst::IComponent*>(made);
    component->initialize(&hostApplication());

    Steinberg::TUID controllerClass {};
    made = nullptr;
    if (component->getControllerClassId(controllerClass) != Steinberg::kResultOk
        || factory.createInstance(controllerClass, Steinberg::Vst::IEditController::iid.toTUID(), &made)
               != Steinberg::kResultOk)
        return;
    controller = static_cast<Steinberg::Vst::IEditController*>(made);
    controller->initialize(&hostApplication());

    componentPoint = queried<Steinberg::Vst::IConnectionPoint>(component);
    controllerPoint = queried<Steinberg::Vst::IConnectionPoint>(controller);
    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        componentPoint->connect(controllerPoint);
        controllerPoint->connect(componentPoint);
    }

    // The stream is rewound after the component writes it, so the controller reads the state from
    // its start, as a host does on load.
    MemoryStream state;
    component->getState(&state);
    state.rewind();
    controller->setComponentState(&state);
    controller->setComponentHandler(&recorder);

    processor = queried<Steinberg::Vst::IAudioProcessor>(component);
    if (processor == nullptr)
        return;
    Steinberg::Vst::SpeakerArrangement stereo = Steinberg::Vst::SpeakerArr::kStereo;
    processor->setBusArrangements(nullptr, 0, &stereo, 1);
    Steinberg::Vst::ProcessSetup setup { Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, blockSize,
                                         sampleRate };
    processor->setupProcessing(setup);
    // Output audio bus 0 and event input bus 0 are turned on, so process() receives the notes
    // queued by pressKey.
    component->activateBus(Steinberg::Vst::kAudio, Steinberg::Vst::kOutput, 0, true);
    component->activateBus(Steinberg::Vst::kEvent, Steinberg::Vst::kInput, 0, true);
}

PluginInstance::~PluginInstance()
{
    closeView();
    release(Order::componentFirst);
}

PluginInstance::ParamID PluginInstance::idOf(const char* parameterId)
{
    // The framework's string hash: h = 31 h + c over the characters, in 32 bits.
    std::uint32_t hash = 0;
    for (const char* c = parameterId; *c != 0; ++c)
        hash = 31u * hash + static_cast<unsigned char>(*c);
    // Clearing the top bit keeps IDs non-negative; "ab" gives 31 × 97 + 98 = 3105, which the mask
    // leaves unchanged.
    return hash & 0x7fffffffu;
}

std::optional<Steinberg::Vst::ParameterInfo> PluginInstance::infoOf(ParamID id) const
{
    Steinberg::Vst::ParameterInfo info {};
    // A linear scan over every parameter; an index whose info cannot be read is skipped, and the
    // first match wins.
    for (Steinberg::int32 i = 0; i < controller->getParameterCount(); ++i)
        if (controller->getParameterInfo(i, info) == Steinberg::kResultOk && info.id == id)
            return info;
    return std::nullopt;
}

void PluginInstance::startProcessing()
{
    // A second start while running, or a start on an instance that was not made, does nothing.
    if (processing.load() || !made())
        return;
    component->setActive(true);
    processor->setProcessing(true);
    // The flag is set before the thread starts, or its loop would read false and return at once.
    processing.store(true);
    audioThread = std::thread([this] { runAudioThread(); });
}

void PluginInstance::stopProcessing()
{
    // exchange lets only one caller past; joining before setProcessing(false) ensures no process()
    // call is still running when the processor is told to stop.
    if (!processing.exchange(false))
        return;
    audioThread.join();
    processor->setProcessing(false);
    component->setActive(false);
}

void PluginInstance::sendThroughProcess(ParamID id, double value)
{
    const std::lock_guard<std::mutex> lock(exchange);
    toSend.emplace_back(id, value);
}

void PluginInstance::pressKey(int pitch)
{
    const std::lock_guard<std::mutex> lock(exchange);
    keysToPress.push_back(pitch);
}

float PluginInstance::takePeak()
{
    const std::lock_guard<std::mutex> lock(exchange);
    return std::exchange(peak, 0.0f);
}

std::vector<std::pair<PluginInstance::ParamID, double>> PluginInstance::forwardOutputChanges()
{
    std::vector<std::pair<ParamID, double>> changes;
    {
        const std::lock_guard<std::mutex> lock(exchange);
        // Swapped out under the lock, then handed to the controller outside it, so the audio
        // thread never waits on the controller.
        changes.swap(outputChanges);
    }
    for (const auto& [id, value] : changes)
        controller->setParamNormalized(id, value);
    return changes;
}

void PluginInstance::runAudioThread()
{
    while (processing.load())
    {
        processBlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void PluginInstance::processBlock()
{
    ParameterChanges in;
    ParameterChanges out;
    EventList events;
    {
        // Draining the queues under the lock puts each change and key into exactly one block;
        // every key becomes a note-on at velocity 0.8.
        const std::lock_guard<std::mutex> lock(exchange);
        for (const auto& [id, value] : toSend)
            in.add(id, value);
        toSend.clear();
        for (const int pitch : keysToPress)
            events.noteOn(static_cast<Steinberg::int16>(pitch), 0.8f);
        keysToPress.clear();
    }

    std::array<std::array<float, blockSize>, 2> samples {};
    StereoOutputBlock block(samples[0].data(), samples[1].data(), blockSize);
    block.data.inputParameterChanges = &in;
    block.data.outputParameterChanges = &out;
    block.data.inputEvents = &events;
    processor->process(block.data);

    // The peak is computed outside the lock; only the merge into shared state holds it.
    float blockPeak = 0.0f;
    for (const auto& channel : samples)
        for (const float sample : channel)
            blockPeak = std::max(blockPeak, std::abs(sample));
    const auto changes = out.lastValues();
    const std::lock_guard<std::mutex> lock(exchange);
    peak = std::max(peak, blockPeak);
    outputChanges.insert(outputChanges.end(), changes.begin(), changes.end());
    ++blocks;
}

bool PluginInstance::openView(UiLoop& loop, const XlibAtRunTime& x)
{
    view = controller->createView(Steinberg::Vst::ViewType::kEditor);
    // Without a view or X11 embedding support this returns false; a view that was created stays
    // held, so closeView still releases it.
    if (view == nullptr
        || view->isPlatformTypeSupported(Steinberg::kPlatformTypeX11EmbedWindowID) != Steinberg::kResultTrue)
        return false;
    // The frame is set before attached(), so the view can reach the UI loop through it while
    // attaching.
    frame = std::make_unique<ViewFrame>(loop);
    view->setFrame(frame.get());
    parentWindow = x.newWindow();
    x.map(parentWindow);
    return view->attached(reinterpret_cast<void*>(parentWindow), Steinberg::kPlatformTypeX11EmbedWindowID)
           == Steinberg::kResultTrue;
}

Steinberg::ViewRect PluginInstance::viewSize() const
{
    Steinberg::ViewRect size;
    if (view != nullptr)
        view->getSize(&size);
    return size;
}

void PluginInstance::closeView(ViewEnd how)
{
    if (view == nullptr)
        return;
    // ViewEnd::dropped makes neither call and only releases the view.
    if (how == ViewEnd::removed)
    {
        view->removed();
        view->setFrame(nullptr);
    }
    else if (how == ViewEnd::frameTakenFirst)
    {
        view->setFrame(nullptr);
        view->removed();
    }
    releaseAndClear(view);
    // The frame outlives the view, as a host's does.
    parentWindow = 0;
}

void PluginInstance::release(Order order)
{
    // Processing is stopped only when both pointers exist, and the queried connection and
    // processor references are dropped before either side is terminated.
    if (component != nullptr && processor != nullptr)
        stopProcessing();
    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        componentPoint->disconnect(controllerPoint);
        controllerPoint->disconnect(componentPoint);
    }
    releaseAndClear(componentPoint);
    releaseAndClear(controllerPoint);
    releaseAndClear(processor);

    const auto releaseComponent = [this] {
        if (component != nullptr)
            component->terminate();
        releaseAndClear(component);
    };
    const auto releaseController = [this] {
        if (controller != nullptr)
            controller->terminate();
        releaseAndClear(controller);
    };
    // Each side is terminated before its reference goes; the order only decides which side goes
    // first.
    if (order == Order::componentFirst)
    {
        releaseComponent();
        releaseController();
    }
    else
    {
        releaseController();
        releaseComponent();
    }
}
