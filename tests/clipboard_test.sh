#!/usr/bin/env bash
# What the real program ($1) hands to other programs through the clipboard, on a real desktop:
# $2 is x11 (Xvfb) or wayland (Debian's weston, nested on Xvfb with its X11 backend, which gives
# it a seat that xdotool drives; its kiosk shell shows the window full screen at a known place).
# With fresh, empty home and XDG folders, the program must start without a word on stderr; a
# text with characters beyond ASCII put on the clipboard by the desktop's tool (xclip, wl-copy)
# comes in through Paste; after Original Fade, Generate and Copy, a GTK 3 and a GTK 4 program
# (clipboard_reader.py) each read exactly the markup, and the clipboard offers it as HTML too;
# after Ctrl+A and Ctrl+C in the text area they read it again; Exit ends the program with
# status 0, and the folders are empty afterwards (fontconfig's own font cache aside).
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
source "$here/support/virtual_desktop.sh"
run_on_virtual_desktop "$0" "$@"

program=$(readlink -f "$1")
desktop=$2
folders=$(mktemp -d)
trap 'kill "${app:-}" "${compositor:-}" 2>/dev/null || true; rm -rf "$folders"' EXIT
mkdir -p "$folders"/{home,config,data,cache,runtime,weston,readers}
chmod 700 "$folders/runtime" "$folders/weston"

fail() {
    echo "clipboard ($desktop): $*" >&2
    import -window root "${TMPDIR:-/tmp}/lumivane-clipboard-$desktop.png" 2>/dev/null &&
        echo "clipboard ($desktop): the screen is in ${TMPDIR:-/tmp}/lumivane-clipboard-$desktop.png" >&2
    echo "what the program said:" >&2
    cat "$folders/stderr" >&2 || true
    exit 1
}

# The desktop: how a program reaches it, where the window's client area stands on the screen,
# and the clipboard tools.
case $desktop in
    x11)
        platform=(QT_QPA_PLATFORM=xcb)
        readers=(GDK_BACKEND=x11)
        client=(48 129)
        copy_in() { xclip -selection clipboard -i; }
        offered() { xclip -selection clipboard -t TARGETS -o; }
        ;;
    wayland)
        printf '[core]\nidle-time=0\n[input-method]\npath=\n' >"$folders/weston/weston.ini"
        XDG_RUNTIME_DIR=$folders/weston weston --shell=kiosk-shell.so --backend=x11-backend.so \
            --use-pixman --width=800 --height=600 --socket=wayland-1 \
            --config="$folders/weston/weston.ini" >"$folders/weston.log" 2>&1 &
        compositor=$!
        socket=$folders/weston/wayland-1
        for _ in $(seq 100); do
            [ -S "$socket" ] && break
            sleep 0.1
        done
        [ -S "$socket" ] || fail "weston did not start: $(cat "$folders/weston.log")"
        # Qt 6.4's Wayland plugin leaves libwayland's objects, and the clipboard's data they
        # hold, undestroyed at exit (560 bytes in 7 objects with nothing copied at all); the
        # sanitizer build's leak check would take that for the program's.
        platform=(QT_QPA_PLATFORM=wayland "WAYLAND_DISPLAY=$socket" ASAN_OPTIONS=detect_leaks=0)
        readers=(GDK_BACKEND=wayland "WAYLAND_DISPLAY=$socket" "XDG_RUNTIME_DIR=$folders/weston")
        client=(0 18)  # full screen, below the menu bar
        copy_in() { WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$folders/weston wl-copy; }
        offered() { WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$folders/weston wl-paste --list-types; }
        ;;
    *)
        echo "usage: $0 PROGRAM x11|wayland" >&2
        exit 2
        ;;
esac

# The clipboard's text as a GTK program of version $1 (gtk3, gtk4) reads it.
read_as() {
    env HOME="$folders/readers" GSK_RENDERER=cairo "${readers[@]}" \
        /usr/bin/python3 "$here/clipboard_reader.py" "$1" 2>/dev/null
}

# Clicks at ($1, $2) in the window's client area, once the program has taken what came before.
# The commands go by the mouse: under Xvfb, a GTK 4 program that has run leaves Qt reading the
# Alt key as no modifier at all (Control still works), so Alt with a letter would type the letter.
click() {
    xdotool mousemove $((client[0] + $1)) $((client[1] + $2)) click 1
    sleep 0.3
    wait_idle "$app" 30
}
# The centres of what the test presses, in the client area's pixels.
declare -A at=([text_area]="300 150" [original_fade]="40 311" [cmdPaste]="560 308"
    [cmdCopy]="504 308" [cmdGenerate]="532 276" [cmdExit]="532 372")
press() {
    local name
    for name in "$@"; do
        # shellcheck disable=SC2086 # the two numbers of a place
        click ${at[$name]}
    done
}

# Keys go to the text area, where a click has put the keyboard's focus.
keys() {
    press text_area
    xdotool key --delay 80 "$@"
    sleep 0.3
    wait_idle "$app" 30
}

expect_clipboard() {
    local what=$1 expected=$2 toolkit got
    for toolkit in gtk3 gtk4; do
        got=$(read_as $toolkit) || fail "after $what, the $toolkit program read nothing"
        [ "$got" = "$expected" ] ||
            fail "after $what, the $toolkit program read '$got', not '$expected'"
    done
}

env HOME="$folders/home" XDG_CONFIG_HOME="$folders/config" XDG_DATA_HOME="$folders/data" \
    XDG_CACHE_HOME="$folders/cache" XDG_RUNTIME_DIR="$folders/runtime" "${platform[@]}" \
    "$program" 2>"$folders/stderr" &
app=$!
sleep 1
wait_idle "$app" 30

# Paste takes the desktop's text, and Copy hands it back.
text="Grüße, é 🌈"
printf '%s' "$text" | copy_in
press cmdPaste cmdCopy
expect_clipboard "Paste and Copy" "$text"

# Original Fade, Generate and Copy: the markup of the three characters, HTML on offer too.
printf '%s' "é🌈a" | copy_in
press cmdPaste original_fade cmdGenerate cmdCopy
markup="<FONT COLOR=#0000FF>é</FONT><FONT COLOR=#5555AA>🌈</FONT><FONT COLOR=#AAAA55>a</FONT>"
expect_clipboard "Generate and Copy" "$markup"
offered | grep -qx "text/html" || fail "Copy after Generate offers no HTML: $(offered | xargs)"

# The text area's own Ctrl+C of a selection.
printf 'something else' | copy_in
keys ctrl+a ctrl+c
expect_clipboard "Ctrl+A and Ctrl+C in the text area" "$markup"

# Exit ends the program, successfully, having said nothing.
# shellcheck disable=SC2086 # the two numbers of a place
set -- ${at[cmdExit]}
xdotool mousemove $((client[0] + $1)) $((client[1] + $2)) click 1
status=0
ended "$app" || status=$?
[ "$status" != 124 ] || fail "the program is still running after Exit"
[ "$status" = 0 ] || fail "the program exited with status $status"
app=
[ ! -s "$folders/stderr" ] || fail "the program wrote to stderr"

left=$(cd "$folders" && find home config data cache runtime -mindepth 1 \
    -not -path 'cache/fontconfig' -not -path 'cache/fontconfig/*' | sort)
[ -z "$left" ] || fail "the program left these behind: $left"
echo "clipboard ($desktop): GTK 3 and GTK 4 read exactly what Copy and Ctrl+C handed over"
