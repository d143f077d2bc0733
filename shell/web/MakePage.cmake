# SPDX-License-Identifier: MIT
# Makes the page's shell file, which emscripten fills with the module's script: the layout and
# the memo's lines from Form1Layout.h, the icon's bitmap and drawing inlined, and the page's own
# script.
#   cmake -DTEMPLATE=Unit1.html.in -DSCRIPT=Project1.js -DICON=Icon.png -DOUTPUT=... -P MakePage.cmake
#   (Icon.svg beside Icon.png)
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

# The grid the window's layout becomes: the gaps between the children, and the logo's row over
# the drawing area's last one.
math(EXPR MEMO1_GAP_X "${MEMO1_LEFT} - ${IMAGE1_LEFT} - ${IMAGE1_WIDTH}")
math(EXPR IMAGE1_OVER_PAINTBOX1 "${PAINTBOX1_TOP} + ${PAINTBOX1_HEIGHT} - ${IMAGE1_TOP}")
math(EXPR MEMO1_GAP_Y "${MEMO1_TOP} - ${PAINTBOX1_TOP} - ${PAINTBOX1_HEIGHT}")
math(EXPR MEMO1_BELOW "${IMAGE1_TOP} + ${IMAGE1_HEIGHT} - ${MEMO1_TOP} - ${MEMO1_HEIGHT}")
math(EXPR FORM1_CLIENT_WIDTH_LESS_1 "${FORM1_CLIENT_WIDTH} - 1")
foreach(check PAINTBOX1_LEFT PAINTBOX1_TOP IMAGE1_LEFT)
    if(NOT ${check} EQUAL 0)
        message(FATAL_ERROR "MakePage: the page's grid needs ${check} at 0, not ${${check}}")
    endif()
endforeach()

# The icon: the logo's bitmap centred on a square, the rest see-through, and its drawing.
execute_process(COMMAND base64 -w 0 ${ICON} OUTPUT_VARIABLE ICON_PNG COMMAND_ERROR_IS_FATAL ANY)
# Its side, from the PNG's header (the width, a big-endian word at byte 16; the icon is square).
file(READ ${ICON} icon_width OFFSET 16 LIMIT 4 HEX)
math(EXPR ICON_SIZE "0x${icon_width}")
math(EXPR IMAGE1_ICON_LEFT "(${ICON_SIZE} - ${IMAGE1_WIDTH}) / 2")
math(EXPR IMAGE1_ICON_TOP "(${ICON_SIZE} - ${IMAGE1_HEIGHT}) / 2")
get_filename_component(icon_dir ${ICON} DIRECTORY)
file(READ ${icon_dir}/Icon.svg ICON_SVG)
string(STRIP "${ICON_SVG}" ICON_SVG)
# A data: address as srcset takes it: no spaces.
foreach(escape "%;%25" "#;%23" "<;%3C" ">;%3E" "\";%22" " ;%20")
    list(GET escape 0 from)
    list(GET escape 1 to)
    string(REPLACE "${from}" "${to}" ICON_SVG "${ICON_SVG}")
endforeach()
file(READ ${SCRIPT} PROJECT1_SCRIPT)
# The script's comment lines stay in its source: the page keeps the licence line above them and
# spends its bytes on what runs.
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" PROJECT1_SCRIPT "${PROJECT1_SCRIPT}")
file(READ ${TEMPLATE} page)
string(CONFIGURE "${page}" page @ONLY)
file(WRITE ${OUTPUT} "${page}")
