#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds Skeinwell in Release and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target skeinwell
exec build/release/shell/qt/skeinwell
