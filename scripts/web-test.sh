#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the page for browsers with emscripten and runs its tests (label web): the core's
# GoogleTest suite compiled to WebAssembly and run under node, every kernel offered there
# checked, and skeinwell.html opened from disk and served from 127.0.0.1 in headless chromium.
# Needs what scripts/setup.sh installs (emscripten, nodejs, chromium, chromium-driver,
# python3-selenium).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
echo "== web: configure, build, test under node and in chromium"
cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset web
echo "the page: build/web/shell/web/skeinwell.html, $(stat -c %s build/web/shell/web/skeinwell.html) bytes"
echo "its Content-Security-Policy: $(cat build/web/shell/web/skeinwell.csp)"
