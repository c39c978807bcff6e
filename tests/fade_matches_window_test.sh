#!/usr/bin/env bash
# lumivane-fade ($2) gives exactly what the window of the real program ($1) hands over: for each
# method, the window is started afresh on Xvfb, a text with characters beyond ASCII, line breaks
# and markup characters comes in through Paste, the method is clicked in the list, and the
# markup that Copy puts on the clipboard after Generate must equal lumivane-fade's of the same
# text. For Random Colors that is the window's first Generate after it starts: both draw the
# program's random sequence from its fixed beginning.
set -euo pipefail
# shellcheck source=support/virtual_desktop.sh
source "$(dirname "$(readlink -f "$0")")/support/virtual_desktop.sh"
need_tools xclip
run_on_virtual_desktop "$0" "$@"
begin_desktop_test fade

program=$(readlink -f "$1")
fade=$(readlink -f "$2")
text=$(printf 'Grüße <b>&amp;\r\nzwei 🌈\tEnde')

# The list's entries on the screen: the window's client area stands at (48, 129).
declare -A entry=([original]=440 [new]=453 [random]=466)
for method in original new random; do
    make_fresh_folders "$method"
    start_program "${fresh_folders[@]}" "$program"
    main=$(window_titled Lumivane)
    clipboard_put "$text"
    xdotool mousemove 100 "${entry[$method]}" click 1
    xdotool windowfocus --sync "$main"
    xdotool key --delay 80 alt+p alt+g alt+c
    expect_copied "Paste, $method fade, Generate and Copy" "$(printf '%s' "$text" | "$fade" -m "$method")"
    stop_program
done
echo "fade: lumivane-fade gives the window's markup by every method"
