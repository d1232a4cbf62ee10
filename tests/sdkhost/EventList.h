/*
 * Keeps one block's events in the order they were added and hands them back by index; nothing
 * clears it, so each block takes a fresh list.
 */
#pragma once

// The MIDI of one block, as VST3 events: what the test plays.

#include "HostObject.h"

#include <pluginterfaces/vst/ivstevents.h>

#include <vector>

class EventList : public HostObject<Steinberg::Vst::IEventList>
{
public:
    Steinberg::int32 PLUGIN_API getEventCount() override
    {
        return static_cast<Steinberg::int32>(events.size());
    }

    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& event) override
    {
        if (index < 0 || index >= getEventCount())
            return Steinberg::kInvalidArgument;
        event = events[static_cast<size_t>(index)];
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& event) override
    {
        events.push_back(event);
        return Steinberg::kResultOk;
    }

    void noteOn(Steinberg::int16 pitch, float velocity)
    {
        // Zero-initialised, so the note is on channel 0 at the block's first sample, with a noteId
        // of -1 for no note ID.
        Steinberg::Vst::Event event {};
        event.type = Steinberg::Vst::Event::kNoteOnEvent;
        event.noteOn.pitch = pitch;
        event.noteOn.velocity = velocity;
        event.noteOn.noteId = -1;
        events.push_back(event);
    }

private:
    std::vector<Steinberg::Vst::Event> events;
};
