#!/usr/bin/env bash
# What the real program ($1) hands to other programs through the clipboard, on a real desktop:
# $2 is x11 (Xvfb) or wayland (Debian's weston, nested on Xvfb with its X11 backend, which gives
# it a seat that xdotool drives; its kiosk shell shows the window full screen at a known place).
# With fresh, empty home and XDG folders, the program must start without a word on stderr; a
# text with characters beyond ASCII put on the clipboard by the desktop's tool (xclip, wl-copy)
# comes in through Paste; after Original Fade, Generate and Copy, a GTK 3 and a GTK 4 program
# (clipboard_reader.py) each read exactly the markup, and the clipboard offers it as HTML too;
# after Ctrl+A and Ctrl+C in the text area they read it again; Exit ends the program with
# status 0, and the folders are empty afterwards (fontconfig's own font cache aside). On weston,
# the test learns from weston's log of the messages between the clients and itself when a click
# reaches the program and when the copied text has.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=support/virtual_desktop.sh
source "$here/support/virtual_desktop.sh"
case ${2:-} in
    x11) need_tools xclip import ;;
    wayland) need_tools weston wl-copy wl-paste import ;;
    *)
        echo "usage: $0 PROGRAM x11|wayland" >&2
        exit 2
        ;;
esac
need_python gi Gtk:3.0 Gtk:4.0 html5lib
run_on_virtual_desktop "$0" "$@"
desktop=$2
begin_desktop_test "clipboard-$desktop"

program=$(readlink -f "$1")
make_fresh_folders program
mkdir -p "$work"/{weston,readers}
chmod 700 "$work/weston"

# The desktop: how a program reaches it, where the window's client area stands on the screen,
# and the clipboard tools. copy_in puts its argument on the clipboard as the desktop's tool does
# and waits until the program can paste it; input_ready waits until a click or a key reaches the
# program.
case $desktop in
    x11)
        platform=(QT_QPA_PLATFORM=xcb)
        readers=(GDK_BACKEND=x11)
        client=(48 129)
        # The X server keeps the clipboard's owner: once xclip owns it, any program reads its text.
        copy_in() {
            printf '%s' "$1" | xclip -selection clipboard -i
            await 30 "xclip's taking the clipboard" offers_text "$1"
        }
        offers_text() { ! program_owns_clipboard && [ "$(clipboard)" = "$1" ]; }
        # The X server sends a click to the window under the pointer as the click comes.
        input_ready() { :; }
        offered() { xclip -selection clipboard -t TARGETS -o; }
        html_out() { xclip -selection clipboard -t text/html -o; }
        ;;
    wayland)
        # weston's log holds every message between the clients and weston (its scope proto),
        # from which the test learns what reached the program and when.
        printf '[core]\nidle-time=0\n[input-method]\npath=\n' >"$work/weston/weston.ini"
        start_beside weston env XDG_RUNTIME_DIR="$work/weston" weston --shell=kiosk-shell.so \
            --backend=x11-backend.so --use-pixman --width=800 --height=600 \
            --socket=wayland-1 --config="$work/weston/weston.ini" --logger-scopes=log,proto
        protocol=$work/logs/weston.log
        socket=$work/weston/wayland-1
        await 30 "weston's start" test -S "$socket"
        # Qt 6.4's Wayland plugin leaves libwayland's objects, and the clipboard's data they
        # hold, undestroyed at exit (560 bytes in 7 objects with nothing copied at all); the
        # sanitizer build's leak check would take that for the program's.
        platform=(QT_QPA_PLATFORM=wayland "WAYLAND_DISPLAY=$socket" ASAN_OPTIONS=detect_leaks=0)
        readers=(GDK_BACKEND=wayland "WAYLAND_DISPLAY=$socket" "XDG_RUNTIME_DIR=$work/weston")
        client=(0 18) # full screen, below the menu bar
        # Offered as text, as a program that copies text offers it. Left to guess, wl-copy asks
        # xdg-mime, which under GNOME takes a text of control characters for
        # application/octet-stream, which no Paste takes for text.
        copy_in() {
            local before
            before=$(stat -c %s "$protocol")
            printf '%s' "$1" | WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$work/weston \
                wl-copy --type 'text/plain;charset=utf-8'
            await 30 "wl-copy's selection reaching the program" selection_reached "$before"
        }
        input_ready() {
            await 30 "the program's getting the pointer and the keyboard back" \
                has_pointer_and_keyboard
        }
        offered() { WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$work/weston wl-paste --list-types; }
        html_out() { WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$work/weston wl-paste -t text/html; }
        ;;
esac

# The program as weston's log names it, "client 0x…": the client that titled its window
# Lumivane. (weston 14 adds "(PID …)" after it, weston 10 does not.)
program_client() {
    grep -m 1 -E 'rq xdg_toplevel@[0-9]+\.set_title\("Lumivane"\)$' "$protocol" |
        grep -oE 'client 0x[0-9a-f]+'
}

# Whether the pointer and the keyboard are the program's. A window of another program (wl-copy's,
# wl-paste's, a reader's) takes both while it is there, and weston gives them back a moment after
# it has gone: a click in that moment reaches no program at all.
has_pointer_and_keyboard() {
    local client
    client=$(program_client) || return 1
    grep -F "] $client " "$protocol" | awk '
        / ev wl_pointer@[0-9]+\.enter\(/ { pointer = 1 }
        / ev wl_pointer@[0-9]+\.leave\(/ { pointer = 0 }
        / ev wl_keyboard@[0-9]+\.enter\(/ { keyboard = 1 }
        / ev wl_keyboard@[0-9]+\.leave\(/ { keyboard = 0 }
        END { exit !(pointer && keyboard) }'
}

# Whether a selection that another client set after byte $1 of weston's log has reached the
# program: weston sends it (wl_data_device.selection) to the client that has the keyboard, and so
# only once the program has the keyboard back from wl-copy's window.
selection_reached() {
    local client
    client=$(program_client) || return 1
    tail -c +"$(($1 + 1))" "$protocol" | awk -v program="] $client " '
        / rq wl_data_device@[0-9]+\.set_selection\(wl_data_source@/ && !index($0, program) {
            set = 1
        }
        set && index($0, program) && / ev wl_data_device@[0-9]+\.selection\(wl_data_offer@/ {
            reached = 1
        }
        END { exit !reached }'
}

# The clipboard's text as a GTK program of version $1 (gtk3, gtk4) reads it; what the program
# says on its standard error goes to $work/logs/$1.log.
read_as() {
    env HOME="$work/readers" GSK_RENDERER=cairo "${readers[@]}" \
        /usr/bin/python3 "$here/clipboard_reader.py" "$1" 2>"$work/logs/$1.log"
}

# Clicks at ($1, $2) in the window's client area, and waits until the program has taken it.
# The commands go by the mouse: under Xvfb, a GTK 4 program that has run leaves Qt reading the
# Alt key as no modifier at all (Control still works), so Alt with a letter would type the letter.
click() {
    input_ready
    xdotool mousemove $((client[0] + $1)) $((client[1] + $2)) click 1
    wait_idle 30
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
    wait_idle 30
}

# Whether the end colour's swatch shows its yellow: the window is on the screen.
shows_window() {
    import -window root -crop "10x6+$((client[0] + 467))+$((client[1] + 246))" -depth 8 \
        txt:- | grep '#FFFF00' >/dev/null
}

# Waits until GTK 3 and GTK 4 programs both read exactly $2 from the clipboard, after $1.
expect_clipboard() {
    local what=$1 expected=$2 toolkit got deadline
    for toolkit in gtk3 gtk4; do
        deadline=$((SECONDS + 30))
        until got=$(read_as $toolkit) && [ "$got" = "$expected" ]; do
            [ "$SECONDS" -lt "$deadline" ] ||
                fail "after $what, the $toolkit program read '$got', not '$expected'"
            sleep 0.2
        done
    done
}

start_program "${fresh_folders[@]}" "${platform[@]}" "$program"
deadline=$((SECONDS + 30))
until shows_window; do
    if ! kill -0 "$app" 2>/dev/null &&
        grep -q 'platform plugin "wayland" is not installed' "$program_errors"; then
        echo "skipped: $(cat "$program_errors")"
        exit 77
    fi
    [ "$SECONDS" -lt "$deadline" ] || fail "the window did not show within 30 s"
    sleep 0.1
done
wait_idle 30

# Paste takes the desktop's text, and Copy hands it back.
text="Grüße, é 🌈"
copy_in "$text"
press cmdPaste cmdCopy
expect_clipboard "Paste and Copy" "$text"

# Original Fade, Generate and Copy: the markup of the three characters, HTML on offer too.
copy_in "é🌈a"
press cmdPaste original_fade cmdGenerate cmdCopy
markup="<FONT COLOR=#0000FF>é</FONT><FONT COLOR=#5555AA>🌈</FONT><FONT COLOR=#AAAA55>a</FONT>"
expect_clipboard "Generate and Copy" "$markup"
offered | grep -x "text/html" >/dev/null ||
    fail "Copy after Generate offers no HTML: $(offered | xargs)"

# Control characters and a noncharacter: the HTML holds none of them raw (each is U+FFFD), so
# that an HTML5 parser finds no error in what a rich-text editor is handed.
copied_html_ends_with() { html_out 2>/dev/null >"$work/copied.html" && grep -q "$1" "$work/copied.html"; }
copy_in $'a\vb\x1b\x07\xef\xb7\x90 z'
press cmdPaste cmdGenerate cmdCopy
await 30 "Copy of a text with control characters" copied_html_ends_with '>z</[a-z]*></[a-z]*>$'
/usr/bin/python3 "$here/html5_errors.py" --fragment "$work/copied.html" ||
    fail "the HTML that Copy offers is not clean HTML5: $(cat -v "$work/copied.html")"
copy_in "é🌈a"
press cmdPaste cmdGenerate cmdCopy
expect_clipboard "Generate and Copy again" "$markup"

# The text area's own Ctrl+C of a selection.
copy_in 'something else'
keys ctrl+a ctrl+c
expect_clipboard "Ctrl+A and Ctrl+C in the text area" "$markup"

# Exit ends the program, successfully, having said nothing.
# shellcheck disable=SC2086 # the two numbers of a place
set -- ${at[cmdExit]}
input_ready
xdotool mousemove $((client[0] + $1)) $((client[1] + $2)) click 1
program_ended 10 || fail "the program is still running 10 s after Exit"
[ "$app_status" = 0 ] || fail "the program exited with status $app_status"
[ ! -s "$program_errors" ] || fail "the program wrote to its standard error"

left=$(cd "$work/program" && find home config data cache runtime -mindepth 1 \
    -not -path 'cache/fontconfig' -not -path 'cache/fontconfig/*' | sort)
[ -z "$left" ] || fail "the program left these behind: $left"
echo "clipboard ($desktop): GTK 3 and GTK 4 read exactly what Copy and Ctrl+C handed over"
