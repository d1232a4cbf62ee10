#!/usr/bin/env bash
# Installs what ZELKOR needs on Debian 12 (when run as root), builds the Release tree (the
# bundle, the tests, the benchmarks and the tools) and installs the bundle into ~/.vst3: one
# build, and the instrument is ready to play. scripts/test.sh builds the sanitizer trees.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
    build-essential cmake pkg-config
    juce-modules-source
    libgtest-dev libgmock-dev libbenchmark-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxcomposite-dev
    libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev libgl-dev
    xvfb xauth libxtst6 fonts-dejavu-core clang-format-14
)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    if [[ $(id -u) -eq 0 ]]; then
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    else
        echo "Please install these Debian packages first (as root):" >&2
        echo "  apt-get install ${missing[*]}" >&2
        exit 1
    fi
fi

source scripts/build-trees.sh
build_tree release

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/ZELKOR.vst3"
cp -r build/release/src/plugin/ZELKOR_artefacts/Release/VST3/ZELKOR.vst3 "$HOME/.vst3/"
echo "Installed $HOME/.vst3/ZELKOR.vst3"
