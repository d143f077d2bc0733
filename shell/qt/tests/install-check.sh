#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs into a scratch prefix and checks what lands there: the program, a valid desktop
# entry, the icon in the hicolor theme, and AppStream metadata that appstreamcli accepts.
#   install-check.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.skeinwell.Skeinwell
test -x "$prefix/bin/skeinwell"
desktop-file-validate "$prefix/share/applications/$id.desktop"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop"
test "$(identify -format %wx%h "$prefix/share/icons/hicolor/128x128/apps/$id.png")" = 128x128
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
echo "installed and valid"
