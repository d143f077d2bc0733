#!/usr/bin/env bash
# Sets up what is missing, builds Skeinwell in Release and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release
cmake --build --preset release
ctest --preset release
