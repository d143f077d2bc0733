# SPDX-License-Identifier: MIT
# What every Linux cross-build shares, included by the toolchain file of each CPU once it has set
# CMAKE_SYSTEM_PROCESSOR: Debian's cross compiler for that CPU, the target's libraries from
# /usr/<CPU>-linux-gnu, and qemu-user to run what it builds, tests included.
set(CMAKE_SYSTEM_NAME Linux)
set(skeinwell_triplet ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)

set(CMAKE_C_COMPILER ${skeinwell_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${skeinwell_triplet}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR} -L /usr/${skeinwell_triplet})

set(CMAKE_FIND_ROOT_PATH /usr/${skeinwell_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
