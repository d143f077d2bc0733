#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages, end to end: builds skeinwell and skeinwell-screensaver from a clean copy
# of the tree with dpkg-buildpackage (which runs the headless tests), checks them with lintian
# and hardening-check, installs them with apt-get, checks their files, starts the installed
# program from its desktop entry in Xvfb and closes it, runs the installed screensaver program
# from its entry for mate-screensaver and ends it, runs the Wayland one under headless sway and
# ends it, then purges both and checks that nothing of
# them is left. Installing and purging need root (sudo when not root); a skeinwell installed
# before is replaced, and purged with the rest. Exits non-zero at the first failure, with a FAILED line.
#   scripts/package-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/test-lib.sh
started=$SECONDS

fail() {
    echo "FAILED: $*" >&2
    exit 1
}
step() { echo "== $*"; }

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    fail "installing the package needs root, and sudo is not available"
fi
apt_get() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get -y -q -o DPkg::Lock::Timeout=900 "$@"
}

bash scripts/setup.sh

version=$(sed -n 's/^project(Skeinwell VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[[ -n "$version" ]] || fail "no version in CMakeLists.txt's project()"
arch=$(dpkg --print-architecture)
work=$(mktemp -d)
installed=false
elsewhere_build=""
cleanup() {
    # The second build runs in a session of its own, so that all of it can be ended.
    if [[ -n "$elsewhere_build" ]]; then kill -- -"$elsewhere_build" 2>/dev/null || true; fi
    if $installed; then apt_get purge skeinwell skeinwell-screensaver >/dev/null 2>&1 || true; fi
    rm -rf "$work"
}
at_exit cleanup

# copy_tree FOLDER: the tree's tracked and new files, without build/ or anything ignored.
copy_tree() {
    mkdir -p "$1"
    git ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read -c 2>/dev/null | tar -x -C "$1"
}

step "a clean copy of the tree"
tree=$work/skeinwell-$version
copy_tree "$tree" || fail "could not copy the tree"
# The same tree in another folder, at another depth, built beside the first (without its
# tests, which the first build runs) to show that where a build happens changes nothing.
elsewhere=$work/another/folder/skeinwell-$version
copy_tree "$elsewhere" || fail "could not copy the tree"

step "dpkg-source -b: the source package, so that lintian checks debian/ too"
(cd "$work" && dpkg-source -b "skeinwell-$version") >"$work/source.log" 2>&1 || {
    cat "$work/source.log"
    fail "dpkg-source could not build the source package"
}

step "apt-get build-dep ./ and dpkg-buildpackage -us -uc -b, as the README says"
# The copy becomes a git work tree of its own, so that git can say what the build leaves.
(cd "$tree" && git init -q && git add -A &&
    git -c user.name=package-test -c user.email=package-test@localhost commit -q -m tree) ||
    fail "could not make a git work tree of the copy"
apt_get build-dep "$tree" >"$work/build-dep.log" 2>&1 || {
    cat "$work/build-dep.log"
    fail "apt-get build-dep could not install the build dependencies"
}
(cd "$elsewhere" && DEB_BUILD_OPTIONS=nocheck exec setsid dpkg-buildpackage -us -uc -b \
    -j"$(nproc)") >"$work/build-elsewhere.log" 2>&1 &
elsewhere_build=$!
if ! (cd "$tree" && dpkg-buildpackage -us -uc -b -j"$(nproc)") >"$work/build.log" 2>&1; then
    tail -n 40 "$work/build.log"
    fail "the package did not build (the end of its log is above)"
fi
leftovers=$(cd "$tree" && git status --porcelain)
[[ -z "$leftovers" ]] || fail "the build left files that git does not ignore: $leftovers"
echo "ok: git status is clean after the build"
deb=$work/skeinwell_${version}_$arch.deb
saver_deb=$work/skeinwell-screensaver_${version}_$arch.deb
changes=$work/skeinwell_${version}_$arch.changes
[[ -f "$deb" && -f "$saver_deb" && -f "$changes" ]] ||
    fail "no $(basename "$deb"), $(basename "$saver_deb") and $(basename "$changes")"
for built in "$deb" "$saver_deb"; do
    echo "built $(basename "$built"), $(stat -c %s "$built") bytes," \
        "Depends: $(dpkg-deb -f "$built" Depends)"
done
[[ "$(dpkg-deb -f "$saver_deb" Suggests)" == "xscreensaver | mate-screensaver, swayidle" ]] ||
    fail "skeinwell-screensaver does not suggest xscreensaver | mate-screensaver, swayidle"

step "the package built in another folder is the same: every file in it has the same SHA-256"
# contents FOLDER: the SHA-256 of every file, its control files included, in every package built
# into FOLDER (the program's and its debug symbols').
contents() {
    local package unpacked
    for package in "$1"/*.deb "$1"/*.ddeb; do
        [[ -e "$package" ]] || continue
        unpacked=$(mktemp -d)
        dpkg-deb -R "$package" "$unpacked"
        (cd "$unpacked" && find . -type f -print0 | sort -z | xargs -0 sha256sum) |
            sed "s|  \./|  ${package##*/}: |"
        rm -rf "$unpacked"
    done
}
status=0
wait "$elsewhere_build" || status=$?
elsewhere_build=""
if ((status != 0)); then
    tail -n 40 "$work/build-elsewhere.log"
    fail "the package did not build in $elsewhere (the end of its log is above)"
fi
here_contents=$(contents "$work")
elsewhere_contents=$(contents "$(dirname "$elsewhere")")
if [[ "$here_contents" != "$elsewhere_contents" ]]; then
    diff <(echo "$here_contents") <(echo "$elsewhere_contents") || true
    fail "the packages built in $tree and in $elsewhere differ (< the first, > the second)"
fi
echo "ok: $(wc -l <<<"$here_contents") files, the same in both builds"

step "lintian --fail-on error,warning on the source, the .changes and the packages it lists"
# Run as root, lintian warns about that on stderr; it checks the package the same.
lintian --fail-on error,warning --display-info "$work/skeinwell_$version.dsc" "$changes" \
    >"$work/lintian.log" 2>&1 ||
    lintian_failed=true
grep -v 'root privileges' "$work/lintian.log" || echo "ok: lintian reports nothing"
[[ -z "${lintian_failed:-}" ]] || fail "lintian found errors or warnings (above)"

step "apt-get install ./$(basename "$deb") ./$(basename "$saver_deb")"
installed=true
apt_get install "$deb" "$saver_deb" >"$work/install.log" 2>&1 || {
    cat "$work/install.log"
    fail "apt-get could not install the package"
}

saver=/usr/libexec/xscreensaver/skeinwell
wayland_saver=/usr/libexec/skeinwell/skeinwell-wayland
step "hardening-check /usr/bin/skeinwell $saver $wayland_saver"
# hardening-check cannot tell fortified code in which the compiler proved every call safe (and
# so left no checked call behind) from code built without fortification: it reads the binary's
# imports alone. The build log shows what each compile was given, so that is checked there.
# Control-flow protection is read from the program's property note, which the linker writes
# only where every object linked in is marked. Debian 12's C library start files (crt1.o,
# crti.o, crtn.o) are not, and have no ENDBR64 where IBT needs one, so a program linked there
# cannot honestly be marked; there, the compiles are checked for it instead.
required=(-D_FORTIFY_SOURCE=2)
skipped=(--nofortify)
if [[ $arch == amd64 ]]; then
    required+=(-fcf-protection)
    readelf -n "$(gcc -print-file-name=crti.o)" | grep -q 'x86 feature: IBT, SHSTK' ||
        skipped+=(--nocfprotection)
fi
hardening-check "${skipped[@]}" /usr/bin/skeinwell "$saver" "$wayland_saver" || fail "hardening-check"
compiles=$(grep -E -- ' -c [^ ]*/(animation|shell)/[^ ]*\.cpp' "$work/build.log" || true)
[[ -n "$compiles" ]] || fail "the build log shows no compile commands"
for flag in "${required[@]}"; do
    if grep -v -- "$flag" <<<"$compiles" | grep -q .; then
        fail "some sources were compiled without $flag"
    fi
done
echo "ok: all $(wc -l <<<"$compiles") compiles had ${required[*]}"

# package_files PACKAGE EXPECTED: the package's files, which must be exactly EXPECTED, on disk.
package_files() {
    local package=$1 expected=$2 files path
    files=$(dpkg -L "$package" | while read -r path; do [[ -d "$path" ]] || echo "$path"; done | sort)
    if [[ "$files" != "$expected" ]]; then
        diff <(echo "$expected") <(echo "$files") >&2 || true
        fail "$package's files differ from the expected list (< expected, > packaged)"
    fi
    while read -r path; do
        [[ -f "$path" ]] || fail "$path is in $package but not on disk"
    done <<<"$files"
    echo "$files"
}

step "dpkg -L skeinwell skeinwell-screensaver: exactly the expected files, all on disk"
id=org.skeinwell.Skeinwell
files=$(package_files skeinwell "/usr/bin/skeinwell
/usr/share/applications/$id.desktop
/usr/share/doc/skeinwell/changelog.gz
/usr/share/doc/skeinwell/copyright
/usr/share/icons/hicolor/128x128/apps/$id.png
/usr/share/man/man6/skeinwell.6.gz
/usr/share/metainfo/$id.metainfo.xml")
saver_entry=/usr/share/applications/screensavers/skeinwell.desktop
saver_files=$(package_files skeinwell-screensaver "$wayland_saver
$saver
$saver_entry
/usr/share/doc/skeinwell-screensaver/changelog.gz
/usr/share/doc/skeinwell-screensaver/copyright
/usr/share/man/man6/skeinwell-screensaver.6.gz
/usr/share/man/man6/skeinwell-wayland.6.gz
/usr/share/xscreensaver/config/skeinwell.xml")
[[ "$(man -w 6 skeinwell)" == /usr/share/man/man6/skeinwell.6.gz ]] ||
    fail "man 6 skeinwell does not find the manual page"
[[ "$(man -w 6 skeinwell-screensaver)" == /usr/share/man/man6/skeinwell-screensaver.6.gz ]] ||
    fail "man 6 skeinwell-screensaver does not find the screensaver's manual page"
[[ "$(man -w 6 skeinwell-wayland)" == /usr/share/man/man6/skeinwell-wayland.6.gz ]] ||
    fail "man 6 skeinwell-wayland does not find the Wayland screensaver's manual page"
desktop-file-validate "/usr/share/applications/$id.desktop" || fail "the desktop entry"
appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the AppStream metadata"
desktop-file-validate "$saver_entry" || fail "the screensaver's entry for mate-screensaver"
xmllint --noout /usr/share/xscreensaver/config/skeinwell.xml || fail "skeinwell.xml is not well-formed"

step "the desktop entry's Exec line starts the installed program in Xvfb; closing it ends with 0"
exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$id.desktop")
# Field codes (%f, %U, ...) stand for files and URLs; a launcher with none gives none.
read -ra command <<<"${exec_line//%[a-zA-Z]/}"
[[ "$(command -v "${command[0]}")" == /usr/bin/skeinwell ]] ||
    fail "Exec=$exec_line does not run /usr/bin/skeinwell"
start_xsession
"${command[@]}" >"$work/run.log" 2>&1 &
pid=$!
wait_for_window Skeinwell >/dev/null || {
    cat "$work/run.log"
    fail "the installed program showed no window"
}
close_window Skeinwell "$pid"
((failures == 0)) || fail "closing the installed program's window"

step "the screensaver's Exec line draws on the root window in Xvfb; SIGTERM ends it with 0"
read -ra command <<<"$(sed -n 's/^Exec=//p' "$saver_entry")"
[[ "${command[0]}" == "$saver" ]] || fail "the screensaver's entry does not run $saver"
"${command[@]}" >"$work/saver.log" 2>&1 &
pid=$!
sleep 1
root_before=$(import -window root rgb:- | md5sum)
sleep 0.5
[[ "$(import -window root rgb:- | md5sum)" != "$root_before" ]] || {
    cat "$work/saver.log"
    fail "the installed screensaver program draws nothing"
}
kill -TERM "$pid"
status=0
wait_for_exit "$pid" 2 || status=$?
((status == 0)) || fail "SIGTERM ended the installed screensaver program with $status"
echo "ok: the installed screensaver program draws, and SIGTERM ends it with 0"

step "the installed Wayland screensaver draws under headless sway; SIGTERM ends it with 0"
(
    source shell/waylandsaver/tests/sway-session.sh
    start_sway || fail "sway did not start"
    "$wayland_saver" >"$work/wayland-saver.log" 2>&1 &
    pid=$!
    drawn() { capture HEADLESS-1 "$work/wayland.png" && [[ "$(convert "$work/wayland.png" \
        -unique-colors txt:- | grep -c '#')" -gt 1 ]]; }
    wait_for_start skeinwell-wayland "$pid" "$work/wayland-saver.log" drawn ||
        fail "the installed Wayland screensaver draws nothing"
    kill -TERM "$pid"
    status=0
    wait_for_exit "$pid" 2 || status=$?
    ((status == 0)) || fail "SIGTERM ended the installed Wayland screensaver with $status"
) || exit 1
echo "ok: the installed Wayland screensaver draws, and SIGTERM ends it with 0"

step "apt-get purge skeinwell skeinwell-screensaver leaves nothing behind"
apt_get purge skeinwell skeinwell-screensaver >"$work/purge.log" 2>&1 || {
    cat "$work/purge.log"
    fail "apt-get could not purge the package"
}
installed=false
for package in skeinwell skeinwell-screensaver; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [[ -z "$status" || "$status" == not-installed ]] || fail "dpkg still has $package as $status"
    [[ ! -e /usr/share/doc/$package ]] || fail "/usr/share/doc/$package is still there"
done
while read -r path; do
    [[ ! -e "$path" ]] || fail "$path is still there after the purge"
done <<<"$files
$saver_files"

echo "package-test: all steps passed in $((SECONDS - started)) s"
