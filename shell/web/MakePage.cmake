# SPDX-License-Identifier: MIT
# Makes the page's shell file, which emscripten fills with the module's script: the layout and
# the memo's lines from Form1Layout.h, the logo inlined as base64, and the page's own script.
#   cmake -DTEMPLATE=Unit1.html.in -DSCRIPT=Project1.js -DLOGO=Logo.png -DOUTPUT=... -P MakePage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../common/Form1Layout.cmake)
skeinwell_read_form1_layout()

# The memo's text as HTML: its lines one after another, kept as they are (pre-wrap).
set(MEMO1_TEXT "")
foreach(n RANGE 1 7)
    set(line "${MEMO1_LINE${n}}")
    string(REPLACE "&" "&amp;" line "${line}")
    string(REPLACE "<" "&lt;" line "${line}")
    string(REPLACE ">" "&gt;" line "${line}")
    if(n GREATER 1)
        string(APPEND MEMO1_TEXT "\n")
    endif()
    string(APPEND MEMO1_TEXT "${line}")
endforeach()

execute_process(COMMAND base64 -w 0 ${LOGO} OUTPUT_VARIABLE IMAGE1_PICTURE
    COMMAND_ERROR_IS_FATAL ANY)
file(READ ${SCRIPT} PROJECT1_SCRIPT)
file(READ ${TEMPLATE} page)
string(CONFIGURE "${page}" page @ONLY)
file(WRITE ${OUTPUT} "${page}")
