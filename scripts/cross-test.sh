#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds the animation core and its GoogleTest suite for another CPU and runs the suite
# under qemu-user: every kernel offered there is checked, and the test names say which.
#   scripts/cross-test.sh aarch64     ARM64: the portable and the NEON kernels
#   scripts/cross-test.sh riscv64     RISC-V 64: the portable kernels only
# Needs what scripts/setup.sh installs (the cross compilers, qemu-user, googletest's sources).
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
    aarch64 | riscv64) arch=$1 ;;
    *) echo "usage: scripts/cross-test.sh aarch64|riscv64" >&2; exit 2 ;;
esac

echo "== $arch: configure, build, test under qemu"
cmake --preset "$arch" >/dev/null
cmake --build --preset "$arch"
ctest --preset "$arch"
