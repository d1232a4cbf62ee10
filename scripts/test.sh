#!/usr/bin/env bash
# Runs every test of the three build trees: the Release tree that scripts/setup.sh built, and the
# sanitizer trees, which it builds first when they are missing or stale (the Release tree too,
# when a source changed since). The tests go through xvfb-run, also on a desktop: the window tests
# open windows whose zoom depends on the screen's size, so they run on a screen of known size.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z "${ZELKOR_UNDER_XVFB:-}" ]]; then
    source scripts/build-trees.sh
    for tree in release sanitize tsan; do
        build_tree "$tree"
    done
    exec env ZELKOR_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

# The window tests each keep a screen to themselves (tests/support/DisplayOfItsOwn.h); with one
# screen per core they run side by side instead of one after another. Xvfb picks free display
# numbers itself (-displayfd) and writes each once it takes connections.
scratch=$(mktemp -d)
servers=()
trap 'kill "${servers[@]}" 2>/dev/null; rm -rf "$scratch"' EXIT
jobs=$(nproc)
for i in $(seq "$jobs"); do
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display-$i" 2>/dev/null &
    servers+=($!)
done
displays=()
for i in $(seq "$jobs"); do
    for _ in $(seq 300); do
        [[ -s "$scratch/display-$i" ]] && break
        sleep 0.1
    done
    [[ -s "$scratch/display-$i" ]] || { echo "Xvfb did not start" >&2; exit 1; }
    displays+=(":$(tr -d '[:space:]' <"$scratch/display-$i")")
done
export ZELKOR_TEST_DISPLAYS="${displays[*]}"

# The runtime's reading of a dynamic TLS block (a dlopened bundle's thread_local) takes some
# blocks for ones with a pre-2.25 glibc header and hands the leak check's tracer a bogus range
# to scan, on which it crashes at exit after a passing test: leave __tls_get_addr alone.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
for tree in release sanitize tsan; do
    ctest --test-dir "build/$tree" --output-on-failure -j"$jobs"
done
