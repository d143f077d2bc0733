# SPDX-License-Identifier: MIT
# Test library, pictures: whether two captures a second apart show anything left stale.
#   check_nothing_stale DESCRIPTION FIRST SECOND [GEOMETRY]
#                                 checks two captures of a drawing area taken a second apart
#                                 (both cropped to GEOMETRY when given): each trail pixel of the
#                                 first, neither black nor a full line colour, has faded further
#                                 or been drawn again in the second. A line passing a pixel again
#                                 at the same level leaves a few as they were (up to 1 % of
#                                 them, scattered or along a row), but no 8 x 8 patch whose
#                                 trail pixels all stayed, as a part not put on screen again
#                                 leaves (see stale-pixels.py). The figures go into the
#                                 description.
#   stale_pixels FIRST SECOND [GEOMETRY]
#                                 the same comparison: prints its figures, and fails when
#                                 something stayed stale
#   $DRAWING_AREA_SHOWN           the geometry of the drawing area that captures take: its 601
#                                 columns and all its rows but the last, which the logo covers
#                                 (the logo starts on row 304, the area's last)

DRAWING_AREA_SHOWN=601x304+0+0

stale_pixels() { python3 "$test_lib_here/stale-pixels.py" "$@"; }

check_nothing_stale() {
    local what=$1 said status=0
    shift
    said=$(stale_pixels "$@" 2>&1) || status=$?
    check "$what: $said" test "$status" -eq 0
}
