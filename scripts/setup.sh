#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building, running and testing Skeinwell needs on Debian or Ubuntu, and only
# what is missing: as root with apt-get, otherwise through sudo.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkgconf
    qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
    # the X11 screensaver program: plain xcb with its shared-memory extension, and xcb-util's
    # look-ups of screens and visuals
    libxcb-shm0-dev libxcb-util-dev
    # the window's text face, with metrics close to the classic dialog font
    fonts-liberation fonts-dejavu-core
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # the sanitizer build, and the fuzzers (clang with libFuzzer)
    clang libclang-rt-dev
    # the core cross-built for ARM64 and RISC-V 64 and tested under qemu, with GoogleTest
    # built from its sources
    g++-aarch64-linux-gnu g++-riscv64-linux-gnu qemu-user googletest
    # the program natively on Wayland: Qt's Wayland platform, a compositor to run it in, and
    # what the compositor's test module builds against
    qt6-wayland weston libweston-10-dev
    # tests of the real window: an X server, window managers, and tools to look at both
    xvfb xauth openbox icewm fluxbox x11-utils xdotool wmctrl imagemagick
    # comparing two captures of the window for what stayed stale
    python3
    # the helper that splits a test's screen into RandR monitors (XRRSetMonitor)
    libxrandr-dev
    # start-up without a session bus, where dbus-launch would start one (dbus-x11), and with
    # threads limited for another user (setpriv, util-linux)
    dbus-x11 util-linux
    # what a screen reader reads the window through: the accessibility bus (AT-SPI)
    at-spi2-core
    # checks of the desktop entries, the AppStream metadata and the screensaver's description
    desktop-file-utils appstream libxml2-utils
    # the Debian package: its build, its checks, and man to find its manual page
    build-essential dpkg-dev debhelper lintian devscripts equivs man-db
    # the Windows program: the MinGW-w64 cross compiler and windres, GoogleTest's sources to
    # build for Windows, and Wine with its fonts (the classic "MS Sans Serif") to test under
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 fonts-wine
    # the Windows installer: wixl builds the .msi from our WiX source, msitools looks into it,
    # uuidgen (uuid-runtime) derives each version's product code, osslsigncode signs the files,
    # openssl makes the tests' throw-away certificates and, behind python3, their time stamps;
    # python3-olefile gives the package the package code and times wixl cannot be told
    wixl msitools uuid-runtime osslsigncode openssl python3 python3-olefile
    # the page for browsers: Debian's emscripten (with its prebuilt system libraries), node to
    # run the core's suite and benchmark compiled to WebAssembly, and headless chromium driven by
    # selenium to test the page
    emscripten nodejs chromium chromium-driver python3-selenium
    # the screensaver program under the real xscreensaver: the daemon alone (see below)
    xscreensaver
    # the Wayland screensaver program: libwayland-client, wayland-scanner (libwayland-bin) for
    # its protocol code, and the xdg-shell and xdg-output descriptions (wayland-protocols)
    libwayland-dev libwayland-bin wayland-protocols
    # its tests: sway headless as the layer-shell compositor (it needs swaybg for its
    # background colour), grim for captures, wtype for keys, and swayidle to start it
    sway swaybg grim wtype swayidle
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
# apt's own progress goes to a log, shown only when it fails.
log=$(mktemp)
standin=$(mktemp -d)
trap 'rm -rf "$log" "$standin"' EXIT
# Another apt run on the machine holds its locks for a while: wait for them, not fail.
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
failed() {
    tail -n 30 "$log" >&2
    echo "setup: apt-get could not install $1" >&2
    exit 1
}

rest=()
for package in "${missing[@]}"; do
    [[ $package == xscreensaver ]] || rest+=("$package")
done
if [[ ${#rest[@]} -gt 0 ]]; then
    { "${apt[@]}" update -q && "${apt[@]}" install -y -q --no-install-recommends "${rest[@]}"; } \
        >"$log" 2>&1 || failed "${rest[*]}"
fi

# Debian's xscreensaver depends on xscreensaver-data, its own screensaver programs, which
# this machine must not have: a stand-in package of ours (made with equivs, from the list
# above) provides that name instead, and apt installs the daemon alone.
if [[ ${#rest[@]} -lt ${#missing[@]} ]]; then
    cat >"$standin/control" <<'CONTROL'
Section: misc
Priority: optional
Standards-Version: 4.6.2
Package: skeinwell-xscreensaver-daemon-only
Version: 1.0
Maintainer: Skeinwell developers <dev@skeinwell.org>
Provides: xscreensaver-data
Architecture: all
Description: lets xscreensaver be installed without its screensaver programs
 Skeinwell's tests run the xscreensaver daemon with Skeinwell's own screensaver
 program only. This empty package stands in for xscreensaver-data.
CONTROL
    { (cd "$standin" && equivs-build control) &&
        "${apt[@]}" install -y -q --no-install-recommends \
            "$standin"/skeinwell-xscreensaver-daemon-only_1.0_all.deb &&
        "${apt[@]}" install -y -q --no-install-recommends xscreensaver; } \
        >"$log" 2>&1 || failed xscreensaver
fi
echo "setup: done"
