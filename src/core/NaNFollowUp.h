#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// After a parameter is announced with NaN, announces the value it stored instead, along both
// routes by which a VST3 host hears of the plug-in's values: on the audio thread during a block,
// which the framework's VST3 client hands to the host as the block's output parameter changes, and
// on the host's own UI thread, where the client calls the host's performEdit.
//
// A host's NaN reaches a parameter through the framework's VST3 controller, which keeps the NaN
// as its own copy of the value before it writes the parameter, and ignores what the parameter
// announces during that write. The parameter stores its default (core/FiniteParameter.h); this
// tells the controller, and through it the host, afterwards, so that both read back a number.
// Hosts listen to different routes: many pass the output changes to the controller alone and keep
// their own copy of the value as they sent it (JUCE's VST3 hosting, and hosts built on it), which
// only performEdit puts right. So each NaN is announced once on each route: in the next block, and
// on the host's UI thread as soon as a view has given the plug-in the host's run loop (until then
// the framework runs a message thread of its own, which the host never expects a call from). The
// parameter itself holds the number at once.
//
// Threads:
// - Whichever thread announces a NaN (the host's audio thread through process(), its UI thread
//   through the controller): the listener only marks the parameter for both routes, with
//   lock-free stores.
// - announceFromAudioThread(): the processor's block calls it first. Announcing goes through the
//   parameter's listeners and the processor's, as the client's own announcements of the host's
//   automation do in the same block: the parameter tree's adapter stores an atomic, the window's
//   controls raise a flag, the client's controller caches the value for the block's output.
//   Nothing of ours allocates or waits; the framework takes the parameter's listener lock (and its
//   tree's adapter its own) as it does for each automation point. Bounded: one pass over the
//   marks, and only after a NaN came.
// - announceOnHostsUiThread(): the window's timer calls it. On the host's UI thread it announces
//   each marked parameter as an edit of its own, begun and ended, which the client passes to the
//   host's beginEdit, performEdit and endEdit; on any other thread it leaves the marks.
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
    // The parameters still to be announced on one route: set on any thread, taken by the route's.
    class Marks
    {
    public:
        explicit Marks(int count);
        void mark(int index);
        // Calls take(index) for each marked parameter, unmarking it first; nothing when none is.
        template <typename Take>
        void takeEach(Take&& take);

    private:
        const int count;
        const std::unique_ptr<std::atomic<bool>[]> marked;
        std::atomic<bool> any { false };
    };

    void parameterValueChanged(int parameterIndex, float announced) override;
    void parameterGestureChanged(int, bool) override {}

    const juce::Array<juce::AudioProcessorParameter*> parameters;
    Marks forBlocks;
    Marks forHostsUiThread;
};
