#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs into a scratch prefix and checks what lands there: the program, a valid desktop
# entry, the icon in the hicolor theme, and AppStream metadata that appstreamcli accepts.
#   install-check.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/../../../scripts/test-lib.sh"
build=$1
prefix=$(mktemp -d)
at_exit 'rm -rf "$prefix"'
cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.skeinwell.Skeinwell
check "the program is installed" test -x "$prefix/bin/skeinwell"
check "the desktop entry is valid" desktop-file-validate "$prefix/share/applications/$id.desktop"
check "the desktop entry names the icon" grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop"
check "the icon is in the hicolor theme at 128 x 128" \
    test "$(identify -format %wx%h "$prefix/share/icons/hicolor/128x128/apps/$id.png")" = 128x128
check "appstreamcli accepts the AppStream metadata" \
    appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
finish
