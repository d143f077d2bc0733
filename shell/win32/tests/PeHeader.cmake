# SPDX-License-Identifier: MIT
# What a Windows program's PE header must say, read with objdump -p: marked Terminal Server
# aware, and no time stamp (which would make every build differ).
#   cmake -DOBJDUMP=... -DPROGRAM=... -P PeHeader.cmake
# objdump shows the time stamp in local time.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${OBJDUMP} -p ${PROGRAM}
    OUTPUT_VARIABLE header RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump cannot read ${PROGRAM}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Checks.cmake)
check("it is marked Terminal Server aware" header MATCHES "TERMINAL_SERVICE_AWARE")
check("it has no time stamp" header MATCHES "Time/Date[ \t]+Thu Jan  1 00:00:00 1970")
string(REGEX MATCH "Time/Date[^\n]*" stamp "${header}")
finish("(${stamp})")
