#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building, running and testing Skeinwell needs on Debian or Ubuntu, and only
# what is missing: as root with apt-get, otherwise through sudo.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkgconf
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    # the window's text face, with metrics close to the classic dialog font
    fonts-liberation fonts-dejavu-core
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # the sanitizer build, and the fuzzers (clang with libFuzzer)
    clang libclang-rt-dev
    # tests of the real window: an X server, a window manager, and tools to look at both
    xvfb xauth openbox x11-utils xdotool wmctrl imagemagick
    # checks of the desktop entry and the AppStream metadata
    desktop-file-utils appstream
    # the Windows program: the MinGW-w64 cross compiler and windres, GoogleTest's sources to
    # build for Windows, and Wine with its fonts (the classic "MS Sans Serif") to test under
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine wine64 fonts-wine
)

missing=()
for package in "${packages[@]}"; do
    if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]]; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if ! command -v apt-get >/dev/null; then
    echo "setup: apt-get not found; install these by hand: ${missing[*]}" >&2
    exit 1
fi
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "setup: installing ${missing[*]} needs root, and sudo is not available" >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
