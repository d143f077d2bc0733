# SPDX-License-Identifier: MIT
# Test library, pictures: the colours the lines may show, and whether two captures a second
# apart show anything left stale.
#   line_colours                  the lines' colours from the core's table, one RRGGBB a line,
#                                 in the order they are stroked: the file the build writes,
#                                 named by SKEINWELL_LINE_COLOURS; fails when there is none
#   faded_colours_of RRGGBB       that colour and its fades, floor(c * 250 / 256) a channel each
#                                 time, down to black (left out): one #RRGGBB a line, sorted
#   faded_line_colours            black and every line colour faded 0 or more times, sorted
#   has_full_colours COLOURS RRGGBB...
#                                 each RRGGBB is among COLOURS (a picture's colours, one
#                                 #RRGGBB a line); otherwise names those missing and fails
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

line_colours() {
    if [[ ! -r "${SKEINWELL_LINE_COLOURS:-}" ]]; then
        echo "no line colours: SKEINWELL_LINE_COLOURS names no file the build wrote" >&2
        return 1
    fi
    cat "$SKEINWELL_LINE_COLOURS"
}

faded_colours_of() {
    local r=$((16#${1:0:2})) g=$((16#${1:2:2})) b=$((16#${1:4:2}))
    while ((r + g + b > 0)); do
        printf '#%02X%02X%02X\n' "$r" "$g" "$b"
        r=$((r * 250 / 256)) g=$((g * 250 / 256)) b=$((b * 250 / 256))
    done | sort -u
}

faded_line_colours() {
    local colours colour
    colours=$(line_colours) || return 1
    {
        for colour in $colours; do
            faded_colours_of "$colour"
        done
        echo '#000000'
    } | sort -u
}

has_full_colours() {
    local colours=$1 colour missing=()
    shift
    for colour in "$@"; do
        grep -qx "#$colour" <<<"$colours" || missing+=("$colour")
    done
    ((${#missing[@]} == 0)) && return 0
    echo "  not drawn at full strength: ${missing[*]}"
    return 1
}

stale_pixels() { python3 "$test_lib_here/stale-pixels.py" "$@"; }

check_nothing_stale() {
    local what=$1 said status=0
    shift
    said=$(stale_pixels "$@" 2>&1) || status=$?
    check "$what: $said" test "$status" -eq 0
}
