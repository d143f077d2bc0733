# SPDX-License-Identifier: MIT
# The Windows icon file: what scripts/draw-logo.py draws (the committed pictures are not stale),
# and with a 256 x 256 image, PNG-compressed as Windows' own large icons are.
#   cmake -DPYTHON=... -DSOURCE_DIR=... -DWORK_DIR=... -P IconFile.cmake
set(resources ${SOURCE_DIR}/shell/common/resources)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/scripts/draw-logo.py ${WORK_DIR}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "draw-logo.py failed")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Checks.cmake)
foreach(picture Logo.png Logo.bmp Icon.png Icon.ico)
    file(SHA256 ${resources}/${picture} committed)
    file(SHA256 ${WORK_DIR}/${picture} drawn)
    check("${picture} is what draw-logo.py draws" committed STREQUAL drawn)
endforeach()

# The directory: a 6-byte header with the count at byte 4, then a 16-byte entry an image, whose
# width byte is 0 for 256 and whose image's offset is at byte 12.
file(READ ${resources}/Icon.ico header LIMIT 6 HEX)
string(SUBSTRING ${header} 8 2 count) # the low byte of the count: there are fewer than 256
math(EXPR count "0x${count}")
set(found "")
foreach(i RANGE 1 ${count})
    math(EXPR at "6 + 16 * (${i} - 1)")
    file(READ ${resources}/Icon.ico entry OFFSET ${at} LIMIT 16 HEX)
    string(SUBSTRING ${entry} 0 4 size)
    if(size STREQUAL "0000")
        string(SUBSTRING ${entry} 24 8 offset)
        # Little-endian: the bytes in the other order.
        string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" offset ${offset})
        math(EXPR offset "${offset}")
        # The PNG signature, the IHDR chunk's length and name, then width and height.
        file(READ ${resources}/Icon.ico found OFFSET ${offset} LIMIT 24 HEX)
    endif()
endforeach()
check("Icon.ico holds a 256 x 256 PNG image (its first bytes: '${found}')"
    found STREQUAL "89504e470d0a1a0a0000000d494844520000010000000100")
finish()
