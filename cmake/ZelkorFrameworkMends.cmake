# Two faults of Debian's JUCE 7.0.5, mended in copies of the framework's sources that the build
# compiles in place of the originals. Later JUCE has both mended (in its own way).
#
# - A MessageManagerLock taken on another thread can go while the message thread is still
#   signalling it: the waiting thread sees the flag set before the event is signalled, takes the
#   lock, does its work and destroys the lock, event and all, under the message thread's feet.
#   A host that releases an instance on a thread of its own runs into it (ThreadSanitizer shows
#   it). The mended exit() waits, as the lock's failure path already does, until the message
#   thread has left the lock.
# - Every view of the process registers the host's run loop in one multiset, and the VST3 client
#   erases the loop by key when a view is removed: closing one window forgets the loop for every
#   other open window. Their descriptors are no longer served and nothing is dispatched until the
#   last view goes: the other windows freeze, and a release on another thread waits for the
#   message thread for good. The mended client erases one entry.
# - The VST3 client keeps the plug-in's channels in scratch buffers of the largest block the host
#   announced, and processes whatever block the host sends in them: a longer block is written past
#   their end (the heap is corrupt). The mended client remembers the size it prepared and plays a
#   longer block as parts of at most that size (src/plugin/OversizedBlocks.h).

get_target_property(_zelkor_framework juce::juce_events INTERFACE_JUCE_MODULE_PATH)
set(_zelkor_mends "${CMAKE_BINARY_DIR}/framework-mends")

# Writes a copy of the framework's `file` (a path inside its modules folder) into the mends
# folder: after MENDS, pairs of variable names, the text in the first of each pair replaced with
# the one in the second (the build fails when a wrong text is not there), and every #include "..."
# of a file beside the original pointed at the original, unless a mended copy of it is already
# written (so a mended header is written before the files that include it). The copy is written
# only when it changes, so that configuring again rebuilds nothing.
function(zelkor_mended_framework_file file)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "MENDS")
    set(original "${_zelkor_framework}/${file}")
    set(mended "${_zelkor_mends}/${file}")
    get_filename_component(originalFolder "${original}" DIRECTORY)
    get_filename_component(mendedFolder "${mended}" DIRECTORY)

    file(READ "${original}" text)
    list(LENGTH arg_MENDS count)
    math(EXPR odd "${count} % 2")
    if(odd)
        message(FATAL_ERROR "zelkor_mended_framework_file(${file}): MENDS takes pairs of names")
    endif()
    while(arg_MENDS)
        list(POP_FRONT arg_MENDS wrong right)
        string(FIND "${text}" "${${wrong}}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${original} is not the file this build mends (${wrong}): check "
                                "whether it still has the fault described in ZelkorFrameworkMends.cmake")
        endif()
        string(REPLACE "${${wrong}}" "${${right}}" text "${text}")
    endwhile()

    string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${text}")
    list(REMOVE_DUPLICATES includes)
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" included "${include}")
        if(NOT EXISTS "${mendedFolder}/${included}" AND EXISTS "${originalFolder}/${included}")
            string(REPLACE "${include}" "#include \"${originalFolder}/${included}\"" text "${text}")
        endif()
    endforeach()

    set(written "")
    if(EXISTS "${mended}")
        file(READ "${mended}" written)
    endif()
    if(NOT written STREQUAL text)
        file(WRITE "${mended}" "${text}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")
endfunction()

# Compiles `target`'s mended copy of `file` instead of the original.
function(zelkor_compile_mended target file)
    get_target_property(sources ${target} INTERFACE_SOURCES)
    list(TRANSFORM sources REPLACE "^${_zelkor_framework}/${file}$" "${_zelkor_mends}/${file}")
    set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${sources}")
endfunction()

set(_lockExitLeavesTheMessageThreadInIt [[
        if (blockingMessage != nullptr)
        {
            blockingMessage->releaseEvent.signal();]])
set(_lockExitWaitsForTheMessageThread [[
        if (blockingMessage != nullptr)
        {
            {
                ScopedLock lock (blockingMessage->ownerCriticalSection);
                blockingMessage->owner.set (nullptr);
            }

            blockingMessage->releaseEvent.signal();]])
zelkor_mended_framework_file(juce_events/messages/juce_MessageManager.cpp
    MENDS _lockExitLeavesTheMessageThreadInIt _lockExitWaitsForTheMessageThread)
zelkor_mended_framework_file(juce_events/juce_events.cpp)
zelkor_compile_mended(juce_events juce_events/juce_events.cpp)

set(_removedViewForgetsEveryView
    "refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });")
set(_removedViewForgetsItsOwn [[refreshAttachedEventLoop ([this, runLoop]
            {
                const auto it = hostRunLoops.find (runLoop);

                if (it != hostRunLoops.end())
                    hostRunLoops.erase (it);
            });]])
# (The client's source has CRLF line ends: each replaced text is one line.)
set(_clientWithoutParts "#include <juce_audio_processors/format_types/juce_VST3Common.h>")
set(_clientWithParts [[#include <juce_audio_processors/format_types/juce_VST3Common.h>
#include "plugin/OversizedBlocks.h"]])
set(_prepareForgetsTheBlockSize "bufferMapper.prepare (bufferSize);")
set(_prepareRemembersTheBlockSize [[bufferMapper.prepare (bufferSize);
        preparedBlockSize = bufferSize;]])
set(_processWritesPastTheScratchBuffers "tresult PLUGIN_API process (Vst::ProcessData& data) override")
set(_processPlaysLongBlocksInParts [[tresult PLUGIN_API process (Vst::ProcessData& data) override
    {
        return OversizedBlocks::process (data, preparedBlockSize, processSetup.sampleRate,
                                         [this] (Vst::ProcessData& part) { return processPreparedBlock (part); });
    }

    // The longest block the scratch buffers hold (preparePlugin).
    int preparedBlockSize = 0;

    tresult processPreparedBlock (Vst::ProcessData& data)]])

zelkor_mended_framework_file(juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp
    MENDS _removedViewForgetsEveryView _removedViewForgetsItsOwn
          _clientWithoutParts _clientWithParts
          _prepareForgetsTheBlockSize _prepareRemembersTheBlockSize
          _processWritesPastTheScratchBuffers _processPlaysLongBlocksInParts)
zelkor_mended_framework_file(juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp)
zelkor_compile_mended(juce_audio_plugin_client_VST3 juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp)
