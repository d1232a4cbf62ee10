#!/usr/bin/env bash
# Fails when a file of src/ includes what its area may not, so that the layering holds without
# anyone having to remember it. The areas, bottom up:
#
#   engine      the sound: includes only engine/, standard headers and JUCE's non-GUI modules.
#   generation  genre profiles, factory presets, randomizer: includes only generation/, the core
#               vocabulary headers listed below, standard headers and JUCE's non-GUI modules.
#   core        the processor: builds on engine and generation; no ui/ and no JUCE GUI module.
#   ui          the window: may include everything above (not checked here).
#
# The one allowed tie between core and generation: core's processor holds the factory-preset and
# genre lists and runs the randomizer (core/PluginProcessor*.{h,cpp} include generation/), while
# generation names parameters through core's vocabulary headers. Those headers include nothing
# of ours, so the tie makes no cycle between files; only the processor's files may make it.
set -euo pipefail
cd "$(dirname "$0")/.."

# Core's vocabulary: IDs and choice tables that say what the parameters are, nothing more.
vocabulary=(core/ParamIDs.h core/ModRouteTargets.h core/ChoiceLists.h core/Scales.h core/NoteNames.h)
# JUCE modules without a window in them.
nonGuiModules=(juce_core juce_events juce_data_structures juce_cryptography juce_audio_basics
               juce_audio_formats juce_audio_devices juce_dsp juce_osc)
# JUCE modules that are, or pull in, the GUI. juce_audio_processors pulls in juce_gui_extra for
# the editor, but the processor is an AudioProcessor: core alone may include it.
guiModules=(juce_graphics juce_gui_basics juce_gui_extra juce_opengl juce_video juce_box2d
            juce_analytics juce_audio_utils juce_audio_plugin_client juce_product_unlocking)
pluginModule=juce_audio_processors
# The one file of ours that talks to the operating system directly: it lists and reads the user's
# preset files without opening a pipe or a device or waiting on one, which the framework's folder
# listing and file streams cannot.
posixHeaders=(dirent.h fcntl.h sys/stat.h unistd.h)
posixFile=core/RegularFile.cpp

failures=0
fail()
{
    echo "$1: $2" >&2
    failures=$((failures + 1))
}

inList()
{
    local wanted=$1
    shift
    local item
    for item in "$@"; do
        [[ $item == "$wanted" ]] && return 0
    done
    return 1
}

# A header of the C++ standard library (<vector>, <cmath>) or a compiler intrinsics header.
isStandardHeader()
{
    [[ $1 =~ ^[a-z_0-9]+$ || $1 =~ ^[a-z0-9]*intrin\.h$ ]]
}

# The path below src/ that a quoted include names: the including file's folder first, as the
# compiler looks, then src/ itself.
resolveQuoted()
{
    local file=$1 path=$2
    local dir
    dir=$(dirname "$file")
    if [[ -e $dir/$path ]]; then
        realpath -m --relative-to=src "$dir/$path"
    else
        realpath -m --relative-to=src "src/$path"
    fi
}

# Checks an angle-bracket include of a file in `area` (engine, generation or core).
checkAngleInclude()
{
    local where=$1 area=$2 header=$3 file=$4
    local module=${header%%/*}
    if [[ $header == juce_* ]]; then
        if inList "$module" "${guiModules[@]}"; then
            fail "$where" "includes <$header>: $area must not include a JUCE GUI module"
        elif [[ $module == "$pluginModule" ]]; then
            [[ $area == core ]] ||
                fail "$where" "includes <$header>: it pulls in the JUCE GUI modules; only core may"
        elif ! inList "$module" "${nonGuiModules[@]}"; then
            fail "$where" "includes <$header>: a JUCE module this script does not know; list it above"
        fi
    elif inList "$header" "${posixHeaders[@]}"; then
        [[ ${file#src/} == "$posixFile" ]] ||
            fail "$where" "includes <$header>: only $posixFile reaches the operating system directly"
    elif ! isStandardHeader "$header"; then
        fail "$where" "includes <$header>: not a standard header or a JUCE module"
    fi
}

# Checks a quoted include, as a path below src/, of a file in `area`.
checkQuotedInclude()
{
    local where=$1 area=$2 file=$3 target=$4
    local targetArea=${target%%/*}
    case $area in
        engine)
            [[ $targetArea == engine ]] ||
                fail "$where" "includes \"$target\": engine includes only engine/"
            ;;
        generation)
            [[ $targetArea == generation ]] || inList "$target" "${vocabulary[@]}" ||
                fail "$where" "includes \"$target\": generation includes only generation/ and core's vocabulary (${vocabulary[*]})"
            ;;
        core)
            if [[ $targetArea == ui ]]; then
                fail "$where" "includes \"$target\": core must not include ui/"
            elif [[ $targetArea == generation && $(basename "$file") != PluginProcessor* ]]; then
                fail "$where" "includes \"$target\": only the processor's files tie core to generation"
            elif inList "${file#src/}" "${vocabulary[@]}" && ! inList "$target" "${vocabulary[@]}"; then
                fail "$where" "includes \"$target\": a vocabulary header includes only other vocabulary headers"
            fi
            ;;
    esac
}

# `#include <header>` or `#include "header"`: the bracket, then the name.
includePattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^">]+)[">]'

for area in engine generation core; do
    while IFS= read -r -d '' file; do
        lineNumber=0
        while IFS= read -r line || [[ -n $line ]]; do
            lineNumber=$((lineNumber + 1))
            [[ $line =~ $includePattern ]] || continue
            where="$file:$lineNumber"
            if [[ ${BASH_REMATCH[1]} == '<' ]]; then
                checkAngleInclude "$where" "$area" "${BASH_REMATCH[2]}" "$file"
            else
                checkQuotedInclude "$where" "$area" "$file" "$(resolveQuoted "$file" "${BASH_REMATCH[2]}")"
            fi
        done <"$file"
    done < <(find "src/$area" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) -print0 | sort -z)
done

if ((failures)); then
    echo "Layering: $failures include(s) cross a layer (see scripts/check-layering.sh)" >&2
    exit 1
fi
echo "Layering: engine, generation and core include only what their layer allows"
