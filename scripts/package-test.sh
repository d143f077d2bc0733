#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package, end to end: builds it from a clean copy of the tree with
# dpkg-buildpackage (which runs the headless tests), checks it with lintian and hardening-check,
# installs it with apt-get, checks its files, starts the installed program from its desktop
# entry in Xvfb and closes it, then purges it and checks that nothing of it is left.
# Installing and purging need root (sudo when not root); a skeinwell installed before is
# replaced, and purged with the rest. Exits non-zero at the first failure, with a FAILED line.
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
cleanup() {
    if $installed; then apt_get purge skeinwell >/dev/null 2>&1 || true; fi
    rm -rf "$work"
}
at_exit cleanup

step "a clean copy of the tree: tracked and new files, without build/ or anything ignored"
tree=$work/skeinwell-$version
mkdir "$tree"
git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -c 2>/dev/null | tar -x -C "$tree" ||
    fail "could not copy the tree"

step "dpkg-source -b: the source package, so that lintian checks debian/ too"
(cd "$work" && dpkg-source -b "skeinwell-$version") >"$work/source.log" 2>&1 || {
    cat "$work/source.log"
    fail "dpkg-source could not build the source package"
}

step "dpkg-buildpackage -us -uc -b"
if ! (cd "$tree" && dpkg-buildpackage -us -uc -b -j"$(nproc)") >"$work/build.log" 2>&1; then
    tail -n 40 "$work/build.log"
    fail "the package did not build (the end of its log is above)"
fi
deb=$work/skeinwell_${version}_$arch.deb
changes=$work/skeinwell_${version}_$arch.changes
[[ -f "$deb" && -f "$changes" ]] || fail "no $(basename "$deb") and $(basename "$changes")"
echo "built $(basename "$deb"), $(stat -c %s "$deb") bytes, Depends: $(dpkg-deb -f "$deb" Depends)"

step "lintian --fail-on error,warning on the source, the .changes and the packages it lists"
# Run as root, lintian warns about that on stderr; it checks the package the same.
lintian --fail-on error,warning --display-info "$work/skeinwell_$version.dsc" "$changes" \
    >"$work/lintian.log" 2>&1 ||
    lintian_failed=true
grep -v 'root privileges' "$work/lintian.log" || echo "ok: lintian reports nothing"
[[ -z "${lintian_failed:-}" ]] || fail "lintian found errors or warnings (above)"

step "apt-get install ./$(basename "$deb")"
installed=true
apt_get install "$deb" >"$work/install.log" 2>&1 || {
    cat "$work/install.log"
    fail "apt-get could not install the package"
}

step "hardening-check /usr/bin/skeinwell"
# Debian 12's own start files carry no control-flow protection marks, so no program linked on
# it can have them; the other checks all apply.
# Nor can hardening-check tell fortified code in which the compiler proved every call safe (and
# so left no checked call behind) from code built without fortification: it reads the binary's
# imports alone. The build log shows what each compile was given, so that is checked there.
hardening-check --nocfprotection --nofortify /usr/bin/skeinwell || fail "hardening-check"
compiles=$(grep -E -- ' -c [^ ]*/(animation|shell)/[^ ]*\.cpp' "$work/build.log" || true)
[[ -n "$compiles" ]] || fail "the build log shows no compile commands"
if grep -v -- '-D_FORTIFY_SOURCE=2' <<<"$compiles" | grep -q .; then
    fail "some sources were compiled without -D_FORTIFY_SOURCE=2"
fi
echo "ok: all $(wc -l <<<"$compiles") compiles had -D_FORTIFY_SOURCE=2"

step "dpkg -L skeinwell: exactly the expected files, all on disk"
id=org.skeinwell.Skeinwell
expected="/usr/bin/skeinwell
/usr/share/applications/$id.desktop
/usr/share/doc/skeinwell/changelog.gz
/usr/share/doc/skeinwell/copyright
/usr/share/icons/hicolor/128x128/apps/$id.png
/usr/share/man/man6/skeinwell.6.gz
/usr/share/metainfo/$id.metainfo.xml"
files=$(dpkg -L skeinwell | while read -r path; do [[ -d "$path" ]] || echo "$path"; done | sort)
if [[ "$files" != "$expected" ]]; then
    diff <(echo "$expected") <(echo "$files") || true
    fail "the package's files differ from the expected list (< expected, > packaged)"
fi
while read -r path; do
    [[ -f "$path" ]] || fail "$path is in the package but not on disk"
done <<<"$files"
[[ "$(man -w 6 skeinwell)" == /usr/share/man/man6/skeinwell.6.gz ]] ||
    fail "man 6 skeinwell does not find the manual page"
desktop-file-validate "/usr/share/applications/$id.desktop" || fail "the desktop entry"
appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the AppStream metadata"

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

step "apt-get purge skeinwell leaves nothing behind"
apt_get purge skeinwell >"$work/purge.log" 2>&1 || {
    cat "$work/purge.log"
    fail "apt-get could not purge the package"
}
installed=false
status=$(dpkg-query -W -f='${db:Status-Status}' skeinwell 2>/dev/null || true)
[[ -z "$status" || "$status" == not-installed ]] || fail "dpkg still has skeinwell as $status"
while read -r path; do
    [[ ! -e "$path" ]] || fail "$path is still there after the purge"
done <<<"$files"
[[ ! -e /usr/share/doc/skeinwell ]] || fail "/usr/share/doc/skeinwell is still there"

echo "package-test: all steps passed in $((SECONDS - started)) s"
