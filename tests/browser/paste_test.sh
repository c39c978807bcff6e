#!/usr/bin/env bash
# The HTML that Copy offers, pasted into a real browser: the real program ($1) and Debian's
# Chromium run on one virtual X server; the text is pasted into the program, "Original Fade"
# chosen, Generate and Copy pressed, and the clipboard's targets and HTML read back with xclip;
# then Ctrl+V pastes into a rich-text field in Chromium, which reports each character with the
# colour it shows in. Not part of the test command (Chromium is large); run by hand, as root
# or with sudo where Chromium is missing.
set -euo pipefail

here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/virtual_desktop.sh
source "$here/../support/virtual_desktop.sh"
if [ -z "${LUMIVANE_VIRTUAL_DESKTOP:-}" ]; then
    source "$here/../../scripts/setup.sh"
    ensure_packages xvfb xauth xdotool xclip dbus-daemon chromium
fi
run_on_virtual_desktop "$0" "$(readlink -f "$1")"
begin_desktop_test browser-paste
page=$here/paste_target.html

make_fresh_folders program
start_program "${fresh_folders[@]}" "$1"
main=$(window_titled Lumivane)

# "a", a surrogate pair, the markup's own "<" and "&", an accented letter, a line break, "b".
clipboard_put "$(printf 'a\xf0\x9f\x8c\x88<&\xc3\xa9\r\nb')"
xdotool mousemove 300 160 click 1
xdotool windowfocus --sync "$main" key --delay 300 alt+m space alt+p alt+g alt+c
await 30 "Copy" program_owns_clipboard
echo "The clipboard's targets: $(xclip -selection clipboard -t TARGETS -o | tr '\n' ' ')"
xclip -selection clipboard -t text/html -o >"$work/copied.html"
echo "Its text/html:"
cat "$work/copied.html"
echo

# Below the program's window, as the flags that keep Chromium off the network ask.
start_beside chromium chromium --no-sandbox --disable-gpu --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$work/profile" --enable-logging=stderr --v=0 --window-position=0,530 \
    --window-size=1000,230 "file://$page"
chromium=${background[-1]}
log=$work/logs/chromium.log
# Clicks into the page until it says that it has the focus: Chromium shows its window before
# the page is ready.
focused() {
    xdotool mousemove 300 700 click 1
    sleep 0.2
    grep -q FOCUSED "$log"
}
await 60 "the page's focus" focused
xdotool key ctrl+v
await 30 "the paste into Chromium" grep -q PASTED "$log"
grep -o 'PASTED .*\]\]' "$log" | tail -n 1 | sed 's/^PASTED //' >"$work/shown.json"
# Chromium's helper processes write into its profile until they have gone: the test's folder is
# removed only after them.
kill "$chromium"
chromium_gone() { ! pgrep -f -- "--user-data-dir=$work/profile" >/dev/null; }
await 30 "Chromium's end" chromium_gone
echo "Chromium shows, character by character:"
cat "$work/shown.json"

# Each character in the colour of its run; a line break is a <br>, which shows no character.
/usr/bin/python3 - "$work/copied.html" "$work/shown.json" <<'CHECK'
import html as markup, json, re, sys
copied = open(sys.argv[1], encoding="utf-8", newline="").read()
runs = re.findall(r'<span style="color:#([0-9A-F]{6})"><font color="#\1">(.*?)</font></span>',
                  copied, re.S)
shown = json.load(open(sys.argv[2], encoding="utf-8"))
expected = [(c, "rgb(%d, %d, %d)" % tuple(int(h[i:i + 2], 16) for i in (0, 2, 4)))
            for h, run in runs for c in markup.unescape(run)]
got = [tuple(pair) for pair in shown]
if got != expected:
    sys.exit(f"expected {expected}\nChromium shows {got}")
print(f"All {len(got)} characters show in the colours of their runs.")
CHECK
