# SPDX-License-Identifier: MIT
# Checks for the tests written as CMake scripts (cmake -P), included by each:
#   check(DESCRIPTION CONDITION...)  says "ok: DESCRIPTION" or "FAILED: DESCRIPTION" as
#                                    if(CONDITION) holds or not, and counts the failures
#   finish([DETAIL])                 fails the script when a check failed, with DETAIL
set(failures 0)

macro(check description)
    if(${ARGN})
        message(STATUS "ok: ${description}")
    else()
        message(STATUS "FAILED: ${description}")
        math(EXPR failures "${failures} + 1")
    endif()
endmacro()

macro(finish)
    if(failures GREATER 0)
        message(FATAL_ERROR "${failures} failed ${ARGN}")
    endif()
endmacro()
