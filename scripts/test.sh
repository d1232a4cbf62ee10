#!/usr/bin/env bash
# Runs every test of both builds that scripts/setup.sh made. GUI tests need a display:
# without one, the whole run goes through xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z "${DISPLAY:-}" && -z "${ZELKOR_UNDER_XVFB:-}" ]]; then
    exec env ZELKOR_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
jobs=$(nproc)
ctest --test-dir build/release --output-on-failure -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"
