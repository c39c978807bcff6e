#!/usr/bin/env bash
# A whole session with the real program ($1) on a real X server (Xvfb), driven by real key
# presses and clicks (xdotool) and read through the real clipboard (xclip): both colour dialogs,
# each confirmed once and cancelled once, a custom colour defined inside one, Sample Fade,
# Generate, Copy, Paste, Clear, their undo and redo by the keys, Toggle Arrows twice, About and
# Exit, and two access keys whose clicks land while a colour dialog is open. The home,
# configuration, data, cache and runtime folders are fresh and empty, and must be so afterwards:
# the program keeps nothing between runs. fontconfig's own font cache is the platform's and may
# stay.
set -euo pipefail
# shellcheck source=support/virtual_desktop.sh
source "$(dirname "$(readlink -f "$0")")/support/virtual_desktop.sh"
need_tools xclip import
run_on_virtual_desktop "$0" "$@"
begin_desktop_test session

program=$(readlink -f "$1")
make_fresh_folders session

# Keys go to a window that has the focus; without a window manager the session gives it.
keys_to() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id"
    xdotool key --delay 50 "$@"
}

closed() {
    await 30 "closing the window '$1'" no_window_titled "$1"
}

# The colour of one pixel of the screen, as #RRGGBB.
pixel() {
    import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- | tail -n 1 |
        grep -o '#[0-9A-F]\{6\}'
}

pixel_is() {
    [ "$(pixel "$1" "$2")" = "$3" ]
}

# Whether the window $1 shows the colour $2 (#RRGGBB) anywhere. grep reads to the end, so that
# import never writes into a closed pipe.
window_shows() {
    import -window "$1" -depth 8 txt:- | grep "$2" >/dev/null
}

# Answers an open colour dialog with the colour $2 (#RRGGBB) by its HTML field, then OK.
choose_colour() {
    keys_to "$1" alt+h ctrl+a
    xdotool type --delay 50 "$2"
    xdotool key Return
}

start_program "${fresh_folders[@]}" "$program"
main=$(window_titled Lumivane)
# The window's client area stands at (48, 129) on the screen; a click on the banner gives it
# the focus.
xdotool mousemove 300 160 click 1

# Method: "Original Fade", the first entry.
keys_to "$main" alt+m space

# Start colour: a custom colour defined, then #204060 confirmed.
keys_to "$main" alt+s
dialog=$(window_titled "Select Color")
keys_to "$dialog" alt+h ctrl+a
xdotool type --delay 50 "#123456"
xdotool key alt+a
await 30 "the custom colour #123456 showing in the dialog" window_shows "$dialog" '#123456'
choose_colour "$dialog" "#204060"
closed "Select Color"

# End colour: cancelled, then #A0C0E0 confirmed; start colour: cancelled.
keys_to "$main" alt+e
keys_to "$(window_titled "Select Color")" Escape
closed "Select Color"
keys_to "$main" alt+s
keys_to "$(window_titled "Select Color")" Escape
closed "Select Color"
keys_to "$main" alt+e
choose_colour "$(window_titled "Select Color")" "#A0C0E0"
closed "Select Color"

# Sample Fade: the last swatch (sam8) lands on the end colour.
keys_to "$main" alt+a
await 30 "sam8 showing #A0C0E0" pixel_is 480 378 "#A0C0E0"

# Generate's access key right after Start Color's: its click lands while the colour dialog is
# open, and is dropped there as a click on the window behind the dialog is. So is Clear Text's.
# Once the program is idle with the dialog open, both delayed clicks have landed.
xdotool windowfocus --sync "$main"
xdotool key --delay 20 alt+s alt+g alt+t
dialog=$(window_titled "Select Color")
wait_idle 30
keys_to "$dialog" Escape
closed "Select Color"
keys_to "$main" alt+c
expect_copied "Generate's and Clear Text's clicks under the colour dialog, then Copy" \
    "Enter Text Here"

# Generate on "ab", then Copy.
xdotool mousemove 300 280 click 1
keys_to "$main" ctrl+a
xdotool type --delay 50 "ab"
keys_to "$main" alt+g alt+c
expect_copied "Generate and Copy" "<FONT COLOR=#204060>a</FONT><FONT COLOR=#6080A0>b</FONT>"

# Paste, Copy; Clear, Copy.
clipboard_put "pasted text"
keys_to "$main" alt+p alt+c
expect_copied "Paste and Copy" "pasted text"
keys_to "$main" alt+t alt+c
expect_copied "Clear Text and Copy" ""

# Undo and redo by their keys in the text area, each whole-text command one step: Clear's, then
# Paste's; Ctrl+Y and Ctrl+Shift+Z redo them. A click puts the keyboard back into the text area,
# which Copy's access key took.
for step in "ctrl+z:pasted text" \
    "ctrl+z:<FONT COLOR=#204060>a</FONT><FONT COLOR=#6080A0>b</FONT>" \
    "ctrl+y:pasted text" "ctrl+shift+z:"; do
    xdotool mousemove 300 280 click 1
    keys_to "$main" "${step%%:*}" alt+c
    expect_copied "${step%%:*} in the text area, then Copy" "${step#*:}"
done

# Toggle Arrows twice (the Help menu's first item): the box shows the first time only.
keys_to "$main" alt+h Return
keys_to "$(window_titled "Follow The Arrows")" Return
closed "Follow The Arrows"
keys_to "$main" alt+h Return
wait_idle 30
no_window_titled "Follow The Arrows" || fail "the second Toggle Arrows showed its box again"

# About (the Help menu's second item).
keys_to "$main" alt+h Down Return
keys_to "$(window_titled "About Lumivane")" Return
closed "About Lumivane"

# Exit ends the program, successfully.
keys_to "$main" alt+x
program_ended 10 || fail "the program is still running 10 s after Exit"
[ "$app_status" = 0 ] || fail "the program exited with status $app_status"

left=$(cd "$work/session" && find . -mindepth 1 \
    -not -path ./cache -not -path './cache/fontconfig' -not -path './cache/fontconfig/*' \
    -not -path ./home -not -path ./config -not -path ./data -not -path ./runtime | sort)
[ -z "$left" ] || fail "the program left these behind:"$'\n'"$left"
echo "session: the whole session left nothing behind"
