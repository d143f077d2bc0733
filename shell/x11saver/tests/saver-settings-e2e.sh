#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screensaver program's settings in Xvfb: what the options draw (the number of lines and
# their colours, the pen's width, the trail's fade, changing colours), the one line and status 1
# for a bad one, and skeinwell.xml held to the options the program takes.
#   saver-settings-e2e.sh PATH_TO_PROGRAM PATH_TO_SKEINWELL_XML
set -euo pipefail
program=$1 xml=$2
here=$(dirname "$0")
source "$here/../../../scripts/test-lib.sh"
source "$here/saver-checks.sh"
logs=$(mktemp -d)
at_exit 'rm -rf "$logs"'

# --- bad values: one line, status 1, before any display is opened ----------------------------
while IFS='|' read -r arguments line; do
    # shellcheck disable=SC2086 # the words are the arguments
    check "$arguments: one line, status 1" fails_with "skeinwell: $line" \
        env -u DISPLAY "$program" --root $arguments
done <<'EOF'
--lines 13|--lines '13': lines is a whole number from 1 to 12
--lines 0|--lines '0': lines is a whole number from 1 to 12
--pen-width 2.5|--pen-width '2.5': pen-width is a whole number from 1 to 8
--speed fast|--speed 'fast': speed is a whole number from 1 to 9
--trail forever|--trail 'forever': trail is one of shortest, short, normal, long, longest
--colours rainbow|--colours 'rainbow': colours is one of classic, changing
--colours|--colours needs a value: colours is one of classic, changing
--speed 2 --lines 4 --speed 2|--speed is given twice
EOF

# --- skeinwell.xml: each setting, with the program's ranges, words and defaults --------------
# --help lists "[--NAME LOW..HIGH]" or "[--NAME WORD|WORD...]", then the defaults.
xml_matches_options() {
    "$program" --help | python3 -c '
import re, sys, xml.etree.ElementTree as ET
help = sys.stdin.read()
defaults = dict(re.findall(r"--([a-z-]+) (\S+)", help.split("defaults:")[1]))
ranges = dict(re.findall(r"^\s+\[--([a-z-]+) ([^\]]+)\]", help, re.M))
root = ET.parse(sys.argv[1]).getroot()
problems, seen = [], set()
for number in root.iter("number"):
    name = number.get("id"); seen.add(name)
    low, high = ranges.get(name, "?..?").split("..")
    if (number.get("arg"), number.get("low"), number.get("high"), number.get("default")) != \
            ("--%s %%" % name, low, high, defaults.get(name)):
        problems.append(name)
for select in root.iter("select"):
    name = select.get("id"); seen.add(name)
    options = [(o.get("id"), o.get("arg-set")) for o in select.iter("option")]
    expected = [(w, None if w == defaults.get(name) else "--%s %s" % (name, w))
                for w in ranges.get(name, "").split("|")]
    if options != expected:
        problems.append(name)
if problems or seen != set(ranges):
    print("  differs from --help:", problems, sorted(set(ranges) ^ seen))
    sys.exit(1)
' "$xml"
}
check "skeinwell.xml declares every option with the program's ranges, words and defaults" \
    xml_matches_options

# --- what the options draw --------------------------------------------------------------------
start_xsession 640x480
screen=640x480+0+0
# run_with ARGUMENTS...: the program on the root window, until the next one.
run_with() {
    [[ -n "${pid:-}" ]] && { kill "$pid"; wait "$pid" || true; }
    "$program" --root "$@" 2>>"$logs/saver.log" &
    pid=$!
}
at_exit '[[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null; true'

run_with --lines 7 --trail shortest
sleep 2
check "--lines 7 --trail shortest: every pixel is one of the seven colours, faded by 224/256" \
    only_faded_colours root "$screen" 224 "${LINE_COLOURS[@]:0:7}"
check "--lines 7: the seven lines' colours are drawn, and lime once faded by 224/256" \
    within_seconds draws_full_colours root "$screen" "${LINE_COLOURS[@]:0:7}" 00DF00

run_with --lines 12 --trail longest --speed 9
sleep 2
check "--lines 12 --trail longest: every pixel is one of the twelve colours, faded by 255/256" \
    only_faded_colours root "$screen" 255 "${LINE_COLOURS[@]}"
check "--lines 12: the twelve lines' colours are drawn, and lime once faded by 255/256" \
    within_seconds draws_full_colours root "$screen" "${LINE_COLOURS[@]}" 00FE00

# A 1-pixel pen leaves no 2 x 2 square of the line's colour; an 8-pixel one leaves 5 x 5 and
# more at any angle; the design's pen, 2 x 2 at least.
thickness_is() { # thickness_is TEST SIDE: the widest square of the one line's colour
    local side
    side=$(widest_square root "$screen" 00FF00) || return 1
    test "$side" "$1" "$2" || { echo "  the widest square of lime is $side"; return 1; }
}
for case in "1 -eq 1" "3 -ge 2" "8 -ge 5"; do
    read -r width test side <<<"$case"
    run_with --lines 1 --pen-width "$width"
    sleep 1
    check "--pen-width $width: the line's colour at full strength is $test $side pixels wide" \
        within_seconds thickness_is "$test" "$side"
done

# Changing colours: 2 s on, every line's colour is a hue some 40 steps past its classic one,
# never one of those.
changing_colours() {
    local colours full
    colours=$(capture_colours root "$screen") || return 1
    # Full colours: one channel at FF and one at 00.
    full=$(grep -E '^#(FF....|..FF..|....FF)$' <<<"$colours" | grep -E '^#(00....|..00..|....00)$')
    if (($(grep -c . <<<"$full") < 3)); then
        echo "  only these full colours: $full"
        return 1
    fi
    ! grep -qxFf <(printf '#%s\n' "${LINE_COLOURS[@]}") <<<"$full" ||
        { echo "  a classic colour is still drawn"; return 1; }
}
run_with --lines 3 --colours changing
sleep 2
check "--colours changing: the lines are drawn in hues that are not the classic ones" \
    changing_colours

kill "$pid"
check "ends with 0 on SIGTERM" wait "$pid"
pid=
finish "$logs/saver.log"
