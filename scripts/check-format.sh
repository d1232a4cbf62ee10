#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it (.clang-format). The
# version is fixed: another major version formats some constructs differently.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format-14 --dry-run --Werror "${files[@]}"; then
    echo "Format differs: run  clang-format-14 -i \$(git ls-files '*.cpp' '*.h')" >&2
    exit 1
fi
echo "Format: ${#files[@]} files as .clang-format says"
