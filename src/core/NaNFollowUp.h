#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// After a parameter is announced with NaN, announces the value it stored instead, where a VST3
// host may be told of a change: on the audio thread during a block, which the framework's VST3
// client hands to the host as the block's output parameter changes, or on the host's own UI
// thread, where the client calls the host's performEdit.
//
// A host's NaN reaches a parameter through the framework's VST3 controller, which keeps the NaN
// as its own copy of the value before it writes the parameter, and ignores what the parameter
// announces during that write. The parameter stores its default (core/FiniteParameter.h); this
// tells the controller, and through it the host, afterwards, so that both read back a number.
// Until one of the two places below comes (no block runs and no view is open), the controller's
// copy keeps what the host sent; the parameter itself holds the number at once.
//
// Threads:
// - Whichever thread announces a NaN (the host's audio thread through process(), its UI thread
//   through the controller): the listener only marks the parameter, with lock-free stores.
// - announceFromAudioThread(): the processor's block calls it first. Announcing goes through the
//   parameter's listeners and the processor's, as the client's own announcements of the host's
//   automation do in the same block: the parameter tree's adapter stores an atomic, the window's
//   knobs set a flag, its buttons and boxes post an update, the client's controller caches the
//   value for the block's output. Nothing of ours allocates or waits; the framework takes the
//   parameter's listener lock as it does for each automation point. Bounded: one pass over the
//   marks, and only after a NaN came.
// - announceOnHostsUiThread(): the window's timer calls it. It announces only when the message
//   thread is the host's: a Linux host's run loop drives the framework's messages once a view
//   has attached it, and until then the framework runs a message thread of its own, a thread the
//   host never expects a call from; there it leaves the marks to the audio thread.
// Nothing here runs by itself (no timer, no posted message), so nothing of it outlives the
// processor that owns it. Construct and destroy with the processor.
class NaNFollowUp : private juce::AudioProcessorParameter::Listener
{
public:
    explicit NaNFollowUp(juce::AudioProcessor& processor);
    ~NaNFollowUp() override;

    NaNFollowUp(const NaNFollowUp&) = delete;
    NaNFollowUp& operator=(const NaNFollowUp&) = delete;

    // Audio thread, at the start of each block.
    void announceFromAudioThread();
    // Message thread: announces if it is the host's own, else does nothing.
    void announceOnHostsUiThread();

    // Whether the calling thread is the message thread and the host's own, not one the framework
    // started for itself.
    static bool onHostsMessageThread();

private:
    void parameterValueChanged(int parameterIndex, float announced) override;
    void parameterGestureChanged(int, bool) override {}
    void announceMarked();

    const juce::Array<juce::AudioProcessorParameter*> parameters;
    const std::unique_ptr<std::atomic<bool>[]> marked;
    std::atomic<bool> anyMarked { false };
};
