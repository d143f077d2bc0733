# SPDX-License-Identifier: MIT
# What a Windows program's PE header must say, read with objdump -p: marked Terminal Server
# aware, and no time stamp (which would make every build differ).
#   cmake -DOBJDUMP=... -DPROGRAM=... -P PeHeader.cmake
# objdump shows the time stamp in local time.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE header RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump cannot read ${PROGRAM}")
endif()
set(failures 0)
foreach(check "TERMINAL_SERVICE_AWARE" "Time/Date[ \t]+Thu Jan  1 00:00:00 1970")
    if(header MATCHES "${check}")
        message(STATUS "ok: ${check}")
    else()
        message(STATUS "FAILED: ${check}")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
if(failures GREATER 0)
    string(REGEX MATCH "Time/Date[^\n]*" stamp "${header}")
    message(FATAL_ERROR "${failures} failed (${stamp})")
endif()
