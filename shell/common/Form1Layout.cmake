# SPDX-License-Identifier: MIT
# Reads the #defines of Form1Layout.h into CMake variables of the same names, so that a stored
# layout of another kind (the Qt form) can be made from the one header.
function(skeinwell_read_form1_layout)
    set(header ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Form1Layout.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
    file(STRINGS ${header} defines REGEX "^#define [A-Z0-9_]+ ")
    foreach(define IN LISTS defines)
        if(define MATCHES "^#define ([A-Z0-9_]+) \"(.*)\"$")
            set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" PARENT_SCOPE)
        elseif(define MATCHES "^#define ([A-Z0-9_]+) (-?[0-9]+)$")
            set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2} PARENT_SCOPE)
        else()
            message(FATAL_ERROR "Form1Layout.h: cannot read '${define}'")
        endif()
    endforeach()
endfunction()
