# SPDX-License-Identifier: MIT
# Cross-builds for riscv64 Linux with Debian's g++-riscv64-linux-gnu and runs what it builds under
# qemu-riscv64. RISC-V 64: the portable kernels only, as on any CPU we have no vector kernels for.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu-cross.cmake)
