/*
 * Keeps the bytes and one position that read, write and seek all share; since write leaves the
 * position at the end, a saved state is read back only after rewind or a seek to the start.
 */
#pragma once

// The host's IBStream: a block of memory that a component's state is written to and read from,
// as a host keeps a project's state. One thread at a time.

#include "HostObject.h"

#include <pluginterfaces/base/ibstream.h>

#include <algorithm>
#include <cstring>
#include <vector>

class MemoryStream : public HostObject<Steinberg::IBStream>
{
public:
    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes,
                                       Steinberg::int32* numBytesRead) override
    {
        // Copies what remains after the position, at most numBytes: with 10 bytes held, position 8
        // and 4 asked, count is 2; past the end or for a negative request it is 0, and the call
        // still succeeds.
        const auto count =
            std::clamp<Steinberg::int64>(static_cast<Steinberg::int64>(bytes.size()) - position, 0,
                                         std::max<Steinberg::int32>(numBytes, 0));
        std::memcpy(buffer, bytes.data() + position, static_cast<size_t>(count));
        position += count;
        if (numBytesRead != nullptr)
            *numBytesRead = static_cast<Steinberg::int32>(count);
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesWritten) override
    {
        if (numBytes < 0)
            return Steinberg::kInvalidArgument;
        const auto end = static_cast<size_t>(position) + static_cast<size_t>(numBytes);
        // Writing after a seek past the end grows the buffer, filling the gap with zero bytes.
        if (bytes.size() < end)
            bytes.resize(end);
        std::memcpy(bytes.data() + position, buffer, static_cast<size_t>(numBytes));
        position += numBytes;
        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode,
                                       Steinberg::int64* result) override
    {
        // Any mode other than set or current counts from the end.
        const Steinberg::int64 from = mode == kIBSeekSet   ? 0
                                      : mode == kIBSeekCur ? position
                                                           : static_cast<Steinberg::int64>(bytes.size());
        // Only a negative position is refused; one beyond the end is kept, and reads there return
        // nothing.
        if (from + pos < 0)
            return Steinberg::kInvalidArgument;
        position = from + pos;
        if (result != nullptr)
            *result = position;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override
    {
        if (pos == nullptr)
            return Steinberg::kInvalidArgument;
        *pos = position;
        return Steinberg::kResultOk;
    }

    void rewind() { position = 0; }

private:
    std::vector<char> bytes;
    Steinberg::int64 position = 0;
};
