# SPDX-License-Identifier: MIT
# Test library, RandR: one X screen split into monitors.
#   set_monitors WxH+X+Y...       splits the X screen of DISPLAY into these RandR 1.5 monitors,
#                                 the first one primary, and checks that the server reports
#                                 them (scripts/randr-monitors.c, built on first use into
#                                 build/tools/, or into $SET_MONITORS_TOOLS_DIR)

# `xrandr --setmonitor` can quietly do nothing on Xvfb, so a helper of ours asks the server.
set_monitors() {
    local scripts tools helper
    scripts=$test_lib_here
    tools=${SET_MONITORS_TOOLS_DIR:-$scripts/../build/tools}
    helper=$tools/randr-monitors
    if [[ ! -x "$helper" || "$helper" -ot "$scripts/randr-monitors.c" ]]; then
        mkdir -p "$tools"
        # Built under a name of its own and moved into place, so that tests running side by
        # side never run a half-written helper.
        # shellcheck disable=SC2046 # pkg-config's flags are words
        if ! cc -O2 -Wall -Wextra -Werror -o "$helper.$$" "$scripts/randr-monitors.c" \
            $(pkg-config --cflags --libs xrandr x11) || ! mv -f "$helper.$$" "$helper"; then
            rm -f "$helper.$$"
            return 1
        fi
    fi
    "$helper" "$@"
}
