# SPDX-License-Identifier: MIT
# Cross-builds for aarch64 Linux with Debian's g++-aarch64-linux-gnu and runs what it builds under
# qemu-aarch64. ARM64: the portable kernels and the NEON ones.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
