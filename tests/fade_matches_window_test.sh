#!/usr/bin/env bash
# lumivane-fade ($2) gives exactly what the window of the real program ($1) hands over: for each
# method, the window is started afresh on Xvfb, a text with characters beyond ASCII, line breaks
# and markup characters comes in through Paste, the method is clicked in the list, and the
# markup that Copy puts on the clipboard after Generate must equal lumivane-fade's of the same
# text. For Random Colors that is the window's first Generate after it starts: both draw the
# program's random sequence from its fixed beginning.
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/support/virtual_desktop.sh"
run_on_virtual_desktop "$0" "$@"

program=$(readlink -f "$1")
fade=$(readlink -f "$2")
folders=$(mktemp -d)
trap 'kill "${app:-}" 2>/dev/null || true; rm -rf "$folders"' EXIT
text=$(printf 'Grüße <b>&amp;\r\nzwei 🌈\tEnde')

# The list's entries on the screen: the window's client area stands at (48, 129).
declare -A entry=([original]=440 [new]=453 [random]=466)
for method in original new random; do
    mkdir -p "$folders/$method"/{home,config,data,cache,runtime}
    chmod 700 "$folders/$method/runtime"
    env HOME="$folders/$method/home" XDG_CONFIG_HOME="$folders/$method/config" \
        XDG_DATA_HOME="$folders/$method/data" XDG_CACHE_HOME="$folders/$method/cache" \
        XDG_RUNTIME_DIR="$folders/$method/runtime" "$program" 2>/dev/null &
    app=$!
    main=$(window_titled Lumivane)
    printf '%s' "$text" | xclip -selection clipboard -i
    xdotool mousemove 100 "${entry[$method]}" click 1
    sleep 0.3
    xdotool windowfocus --sync "$main"
    xdotool key --delay 80 alt+p alt+g alt+c
    sleep 0.5
    window=$(xclip -selection clipboard -o)
    expected=$(printf '%s' "$text" | "$fade" -m "$method")
    if [ "$window" != "$expected" ]; then
        echo "fade ($method): the window's markup differs from lumivane-fade's:" >&2
        echo "window:        ${window:0:300}" >&2
        echo "lumivane-fade: ${expected:0:300}" >&2
        exit 1
    fi
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=
done
echo "fade: lumivane-fade gives the window's markup by every method"
