# SPDX-License-Identifier: MIT
# The lines' colours as the tests in every language read them: written from the core's table
# into line-colours.txt at the top of the build folder, one RRGGBB a line, by a small program
# built for this machine (so a cross-build makes it too). Made again when the table changes.
# Tests that read it are given its path as SKEINWELL_LINE_COLOURS.
find_program(SKEINWELL_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(SKEINWELL_LINE_COLOURS ${PROJECT_BINARY_DIR}/line-colours.txt)
set(line_colours_tool ${PROJECT_BINARY_DIR}/line-colours-tool)
add_custom_command(OUTPUT ${SKEINWELL_LINE_COLOURS}
    COMMAND ${SKEINWELL_HOST_CXX} -std=c++20 -Wall -Wextra -Werror -I${PROJECT_SOURCE_DIR}
        -o ${line_colours_tool} ${PROJECT_SOURCE_DIR}/shell/common/tests/LineColours.cpp
    COMMAND ${line_colours_tool} ${SKEINWELL_LINE_COLOURS}
    DEPENDS ${PROJECT_SOURCE_DIR}/shell/common/tests/LineColours.cpp
        ${PROJECT_SOURCE_DIR}/animation/Lines.h ${PROJECT_SOURCE_DIR}/animation/Color.h
    COMMENT "Writing the lines' colours for the tests"
    VERBATIM)
add_custom_target(line_colours ALL DEPENDS ${SKEINWELL_LINE_COLOURS})
