#!/usr/bin/env bash
# A whole session with the real program ($1) on a real X server (Xvfb), driven by real key
# presses and clicks (xdotool) and read through the real clipboard (xclip): both colour dialogs,
# each confirmed once and cancelled once, a custom colour defined inside one, Sample Fade,
# Generate, Copy, Paste, Clear, Toggle Arrows twice, About and Exit, and two access keys whose
# clicks land while a colour dialog is open. The home, configuration, data, cache and runtime
# folders are fresh and empty, and must be so afterwards: the program keeps nothing between
# runs. fontconfig's own font cache is the platform's and may stay.
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/support/virtual_desktop.sh"
run_on_virtual_desktop "$0" "$@"

program=$(readlink -f "$1")
folders=$(mktemp -d)
trap 'kill "${app:-}" 2>/dev/null || true; rm -rf "$folders"' EXIT
mkdir -p "$folders"/{home,config,data,cache,runtime}
chmod 700 "$folders/runtime"

fail() {
    echo "session: $*" >&2
    import -window root "${TMPDIR:-/tmp}/lumivane-session-failure.png" 2>/dev/null &&
        echo "session: the screen is in ${TMPDIR:-/tmp}/lumivane-session-failure.png" >&2
    exit 1
}

# The window titled exactly $1, or the test fails.
shown() {
    window_titled "$1" || fail "no window titled '$1' appeared"
}

no_window_titled() {
    sleep 0.5
    if xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; then
        fail "a window titled '$1' is open"
    fi
}

# Keys go to a window that has the focus; without a window manager the session gives it.
keys_to() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id"
    xdotool key --delay 50 "$@"
}

clipboard() {
    xclip -selection clipboard -o 2>/dev/null || true
}

# The colour of one pixel of the screen, as #RRGGBB.
pixel() {
    import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- | tail -n 1 |
        grep -o '#[0-9A-F]\{6\}'
}

# Answers an open colour dialog with the colour $2 (#RRGGBB) by its HTML field, then OK.
choose_colour() {
    keys_to "$1" alt+h ctrl+a
    xdotool type --delay 50 "$2"
    xdotool key Return
}

HOME=$folders/home XDG_CONFIG_HOME=$folders/config XDG_DATA_HOME=$folders/data \
    XDG_CACHE_HOME=$folders/cache XDG_RUNTIME_DIR=$folders/runtime "$program" &
app=$!
main=$(shown Lumivane)
# The window's client area stands at (48, 129) on the screen; a click on the banner gives it
# the focus.
xdotool mousemove 300 160 click 1
sleep 0.3

# Method: "Original Fade", the first entry.
keys_to "$main" alt+m space

# Start colour: a custom colour defined, then #204060 confirmed.
keys_to "$main" alt+s
dialog=$(shown "Select Color")
choose_custom=$(mktemp)
keys_to "$dialog" alt+h ctrl+a
xdotool type --delay 50 "#123456"
xdotool key alt+a
sleep 0.3
import -window "$dialog" -depth 8 "txt:$choose_custom"
grep -q '#123456' "$choose_custom" || fail "the custom colour #123456 is not in the dialog"
rm -f "$choose_custom"
choose_colour "$dialog" "#204060"
no_window_titled "Select Color"

# End colour: cancelled, then #A0C0E0 confirmed; start colour: cancelled.
keys_to "$main" alt+e
keys_to "$(shown "Select Color")" Escape
no_window_titled "Select Color"
keys_to "$main" alt+s
keys_to "$(shown "Select Color")" Escape
no_window_titled "Select Color"
keys_to "$main" alt+e
choose_colour "$(shown "Select Color")" "#A0C0E0"
no_window_titled "Select Color"

# Sample Fade: the last swatch (sam8) lands on the end colour.
keys_to "$main" alt+a
sleep 0.3
[ "$(pixel 480 378)" = "#A0C0E0" ] || fail "sam8 shows $(pixel 480 378), not #A0C0E0"

# Generate's access key right after Start Color's: its click lands while the colour dialog is
# open, and is dropped there as a click on the window behind the dialog is. So is Clear Text's.
xdotool windowfocus --sync "$main"
xdotool key --delay 20 alt+s alt+g alt+t
dialog=$(shown "Select Color")
sleep 0.5  # the clicks land while it is open
keys_to "$dialog" Escape
no_window_titled "Select Color"
keys_to "$main" alt+c
sleep 0.3
[ "$(clipboard)" = "Enter Text Here" ] ||
    fail "Generate or Clear Text ran under the colour dialog: Copy gave '$(clipboard)'"

# Generate on "ab", then Copy.
xdotool mousemove 300 280 click 1
keys_to "$main" ctrl+a
xdotool type --delay 50 "ab"
keys_to "$main" alt+g alt+c
sleep 0.3
expected="<FONT COLOR=#204060>a</FONT><FONT COLOR=#6080A0>b</FONT>"
[ "$(clipboard)" = "$expected" ] || fail "Copy after Generate gave '$(clipboard)'"

# Paste, Copy; Clear, Copy.
printf 'pasted text' | xclip -selection clipboard -i
keys_to "$main" alt+p alt+c
sleep 0.3
[ "$(clipboard)" = "pasted text" ] || fail "Copy after Paste gave '$(clipboard)'"
keys_to "$main" alt+t alt+c
sleep 0.3
[ -z "$(clipboard)" ] || fail "Copy after Clear gave '$(clipboard)'"

# Toggle Arrows twice (the Help menu's first item): the box shows the first time only.
keys_to "$main" alt+h Return
keys_to "$(shown "Follow The Arrows")" Return
no_window_titled "Follow The Arrows"
keys_to "$main" alt+h Return
no_window_titled "Follow The Arrows"

# About (the Help menu's second item).
keys_to "$main" alt+h Down Return
keys_to "$(shown "About Lumivane")" Return
no_window_titled "About Lumivane"

# Exit ends the program, successfully.
keys_to "$main" alt+x
status=0
ended "$app" || status=$?
[ "$status" != 124 ] || fail "the program is still running after Exit"
[ "$status" = 0 ] || fail "the program exited with status $status"
app=

left=$(cd "$folders" && find . -mindepth 1 \
    -not -path ./cache -not -path './cache/fontconfig' -not -path './cache/fontconfig/*' \
    -not -path ./home -not -path ./config -not -path ./data -not -path ./runtime | sort)
if [ -n "$left" ]; then
    echo "session: the program left these behind:" >&2
    echo "$left" >&2
    exit 1
fi
echo "session: the whole session left nothing behind"
