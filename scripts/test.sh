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

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
jobs=$(nproc)
ctest --test-dir build/release --output-on-failure -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"
ctest --test-dir build/tsan --output-on-failure -j"$jobs"
