# Faults of Debian's JUCE 7.0.5, mended in copies of the framework's sources that the build
# compiles in place of the originals. Each file in mends/ mends one part of the framework and says
# what was wrong and why it matters:
#
#   MessageManager  a lock that goes under the message thread's feet; the framework's user count;
#                   the message thread asked about without a lock
#   Timer           a timer stopped on another thread during its callback
#   MessageThread   the plug-in's own message thread: no display without a window, no polling
#   Vst3Client      run loops, blocks longer than announced, one framework life for the module,
#                   views a host drops, host threads that take turns, the factory's host context
#   ParameterTree   its timer's flush while the constructor fills it
#   WrapperType     the kind of wrapper being made, one per thread
#
# Hosts make and release instances on threads of their own, several at once, with windows open or
# not, and drop views in ways the client did not expect: most of these are about that.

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
                                "whether it still has the fault described in cmake/mends/")
        endif()
        string(REPLACE "${${wrong}}" "${${right}}" text "${text}")
    endwhile()

    string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${text}")
    list(REMOVE_DUPLICATES includes)
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" included "${include}")
        # Lexically: the copy's folder may not exist yet, and "missing/../x" names nothing on disk.
        cmake_path(SET mendedIncluded NORMALIZE "${mendedFolder}/${included}")
        if(NOT EXISTS "${mendedIncluded}" AND EXISTS "${originalFolder}/${included}")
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

# A mended header is written before the copies that include it (MessageThread before Vst3Client),
# and the files of a module before the module's own source, which includes them.
include(${CMAKE_CURRENT_LIST_DIR}/mends/MessageManager.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/mends/Timer.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/mends/MessageThread.cmake)
zelkor_mended_framework_file(juce_events/juce_events.cpp)
zelkor_compile_mended(juce_events juce_events/juce_events.cpp)

include(${CMAKE_CURRENT_LIST_DIR}/mends/Vst3Client.cmake)
zelkor_mended_framework_file(juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp)
zelkor_compile_mended(juce_audio_plugin_client_VST3 juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp)

include(${CMAKE_CURRENT_LIST_DIR}/mends/ParameterTree.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/mends/WrapperType.cmake)
zelkor_mended_framework_file(juce_audio_processors/juce_audio_processors.cpp)
zelkor_compile_mended(juce_audio_processors juce_audio_processors/juce_audio_processors.cpp)
