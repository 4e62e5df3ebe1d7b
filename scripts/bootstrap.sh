#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing from Debian's packages, builds, and then either
# starts the program (run) or runs every test (test).
#   bash scripts/bootstrap.sh run
#   bash scripts/bootstrap.sh test
# Safe to run again: it installs only what is missing and rebuilds incrementally.
set -euo pipefail

mode="${1:-}"
if [[ "$mode" != run && "$mode" != test ]]; then
    echo "usage: $0 run|test" >&2
    exit 2
fi

cd "$(dirname "$0")/.."

build_packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-qpa-plugins libxcb1-dev
    libqt6sql6-sqlite
    libfluidsynth-dev librtmidi-dev libjack-jackd2-dev libpulse-dev libfontconfig-dev libaubio-dev libfftw3-dev fluid-soundfont-gm
    fonts-liberation fonts-ebgaramond
)
test_packages=(
    libgtest-dev libgmock-dev python3
    pulseaudio pulseaudio-utils sox libxcb1-dev
    pipewire pipewire-pulse wireplumber dbus-daemon
    xvfb xdotool
    desktop-file-utils appstream dpkg-dev file groff-base
    jackd2 libsndfile1-dev espeak-ng
    timgm6mb-soundfont fluid-soundfont-gs
)

packages=("${build_packages[@]}")
[[ "$mode" == test ]] && packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    sudo=()
    [[ "$(id -u)" -ne 0 ]] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs="$(nproc)"

if [[ "$mode" == run ]]; then
    cmake --preset default -DFRETLARK_BUILD_TESTS=OFF -DFRETLARK_BUILD_BENCH=OFF
    cmake --build --preset default -j "$jobs"
    exec build/default/src/app/fretlark-synth
fi

cmake --preset default -DFRETLARK_BUILD_TESTS=ON -DFRETLARK_BUILD_BENCH=ON
cmake --build --preset default -j "$jobs"
ctest --preset default

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize
