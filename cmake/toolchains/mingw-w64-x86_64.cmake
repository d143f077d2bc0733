# SPDX-License-Identifier: MIT
# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads variant of GCC,
# binutils' windres for resources). Programs are linked with the C++ and GCC run-times and
# winpthreads built in, so an .exe needs nothing beside Windows' own DLLs. Where Wine is
# installed, tests run under it, in a Wine prefix of the build's own (scripts/wine-run.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SKEINWELL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SKEINWELL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SKEINWELL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SKEINWELL_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SKEINWELL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(SKEINWELL_WINE wine)
if(SKEINWELL_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_CURRENT_LIST_DIR}/../../scripts/wine-run.sh ${CMAKE_BINARY_DIR}/wineprefix)
endif()
