#!/usr/bin/env bash
# The real lumivane.exe under wine on a virtual X desktop, beside the Debian build, as a user
# drives both with the keyboard:
#   window_test.sh WINDOWS_LUMIVANE_EXE DEBIAN_LUMIVANE TYPE_TEXT_EXE
# A text with accents, markup characters, CJK and emoji comes in through Paste (Alt+P), and more
# of them are typed at its end (into lumivane.exe by type_text.exe, as Windows' touch keyboard
# types, since xdotool types no more than one such character into a program under wine); the start colour is confirmed in the colour dialog (Alt+S, Enter:
# black) over that text, Original Fade is chosen (Alt+M, End, Home), then Generate! (Alt+G) and
# Copy (Alt+C). The machine has a colour emoji font, as a user's desktop has (Noto Color Emoji,
# which once ended lumivane.exe at the first emoji it showed). Wine hands the Windows clipboard to X's: the
# plain markup and the "HTML Format" (as text/html) must be exactly the Debian build's, and the
# "HTML Format" itself must have its header's offsets right, as Word and browsers read them. Exit
# (Alt+X) must end it with status 0, and the session must leave no registry key of the program's
# or Qt's and no file in the user's folders. Then the text is pasted once more into lumivane.exe
# with Qt's GDI font engine, which a user may choose and which ended it at the emoji, and copied
# back whole. Before its session, a picture of lumivane.exe's window must show the method list's
# three entries whole in wine's Tahoma, with no scroll bar.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/virtual_desktop.sh
source "$here/../support/virtual_desktop.sh"
need_tools wine wineserver xclip fc-list
if [[ $(fc-list : family) != *"Noto Color Emoji"* ]]; then
    echo "skipped: no colour emoji font (./scripts/test.sh installs fonts-noto-color-emoji)"
    exit 77
fi
run_on_virtual_desktop "$0" "$@"
begin_desktop_test windows-window

windows=$(readlink -f "$1")
debian=$(readlink -f "$2")
type_text=$(readlink -f "$3")
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEPREFIX=$work/wine
wineboot -i >/dev/null 2>&1 || true
wineserver -w

text='Grüße <b>&amp; "quoted"
zwei 🌈 Zeilen, à la ligne, 東京 👩‍💻'
typed=' 中文🌈'

# The whole road by the keyboard in the window titled Lumivane; the clipboard's plain text and
# HTML into $work/$1.plain and $work/$1.html.
session() {
    local name=$1 main
    main=$(window_titled Lumivane)
    clipboard_put "$text"
    xdotool windowfocus --sync "$main"
    xdotool key --delay 150 alt+p
    # Into the text area, below the menu bar and the banner, and on at the text's end.
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove $((X + 300)) $((Y + HEIGHT - 390 + 150)) click 1
    xdotool key --delay 150 ctrl+End
    if [ "$name" = windows ]; then
        wine "$type_text" "$typed"
    else
        xdotool type --delay 150 "$typed"
    fi
    xdotool key --delay 150 alt+s
    await 30 "the colour dialog" colour_dialog_open
    xdotool key --delay 150 Return
    await 30 "the colour dialog's end" colour_dialog_closed
    xdotool windowfocus --sync "$main"
    xdotool key --delay 150 alt+m End Home alt+g
    clipboard_put "nothing yet"
    xdotool key --delay 150 alt+c
    await 30 "Copy in $name" copied
    clipboard >"$work/$name.plain"
    xclip -selection clipboard -t text/html -o >"$work/$name.html" 2>/dev/null ||
        fail "$name offers no HTML after Generate and Copy"
    if [ "$name" = windows ]; then
        xclip -selection clipboard -t 'HTML Format' -o >"$work/$name.cf_html" 2>/dev/null ||
            fail "lumivane.exe offers no HTML Format after Generate and Copy"
    fi
    xdotool key --delay 150 alt+x
}
# The method list as a user sees it in lumivane.exe's window $1, in wine's Tahoma, from a picture
# of the window (`method_list ID drawn` succeeds once its entries are drawn, `method_list ID` once
# they are whole): its three entries in three rows, each entry's dark pixels in its own row and
# below the row's top pixel, where a text cut by the row would begin, and no scroll bar beside
# them. The list stands as laid out: at the left of the 390-pixel client area, 304 pixels down,
# 121 by 43; its viewport is the white inside its frame.
method_list() {
    import -window "$1" -depth 8 "$work/window.pgm" 2>/dev/null || return 1
    /usr/bin/python3 - "$work/window.pgm" "${2:-whole}" <<'PYTHON'
import re, sys
data = open(sys.argv[1], "rb").read()
header = re.match(rb"P5\s+(\d+)\s+(\d+)\s+255\s", data)
width, height, pixels = int(header[1]), int(header[2]), data[header.end():]
grey = lambda x, y: pixels[y * width + x]
white, ink = 250, 160
left, top = 0, height - 390 + 304
right, bottom = left + 121 - 1, top + 43 - 1
middle = (top + bottom) // 2
inner = next((x for x in range(left, left + 8) if grey(x, middle) >= white), None)
if inner is None:
    sys.exit(1)
first, last = middle, middle
while first > top and grey(inner, first - 1) >= white:
    first -= 1
while last < bottom and grey(inner, last + 1) >= white:
    last += 1
# The white's right end: a scroll bar ends it in every row, a text in some.
end = inner
for y in range(first, last + 1):
    x = inner
    while x < right and grey(x + 1, y) >= white:
        x += 1
    end = max(end, x)
inked = [y for y in range(first, last + 1) if any(grey(x, y) < ink for x in range(inner, end + 1))]
bands = []
for y in inked:
    if bands and bands[-1][1] == y - 1:
        bands[-1][1] = y
    else:
        bands.append([y, y])
if sys.argv[2] == "drawn":
    sys.exit(0 if bands else 1)
rows = (last - first + 1) // 3
problems = []
if end < right - 4:
    problems.append(f"its white ends {right - end} pixels before its right edge: a scroll bar")
if len(bands) != 3:
    problems.append(f"lines of text: {len(bands)}, not 3")
for row, (start, stop) in enumerate(bands):
    if not first + row * rows < start <= stop < first + (row + 1) * rows:
        problems.append(f"entry {row + 1} at pixels {start - first} to {stop - first}, not inside"
                        f" row {row + 1} below its top (rows of {rows} pixels)")
for problem in problems:
    print("windows window: the method list:", problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PYTHON
}

colour_dialog_open() {
    xdotool search --all --onlyvisible --pid "$app" --name '^(Color|Select Color)$' >/dev/null 2>&1
}
colour_dialog_closed() { ! colour_dialog_open; }
copied() { [ "$(clipboard)" != "nothing yet" ] && [ -n "$(clipboard)" ]; }

# What wine keeps of the user: the registry's HKEY_CURRENT_USER and the user's folders.
snapshot() {
    wineserver -w
    (cd "$WINEPREFIX/drive_c/users" && find . -print | sort)
    sed -nE 's/^\[(Software[^]]*)\].*/\1/p' "$WINEPREFIX/user.reg" | sort
}

make_fresh_folders debian
start_program "${fresh_folders[@]}" "$debian"
session debian
program_ended 10 || fail "the Debian build is still running 10 s after Exit"

snapshot >"$work/before"
start_program wine "$windows"
main=$(window_titled Lumivane)
await 30 "the method list's entries drawn" method_list "$main" drawn
method_list "$main" || fail "the method list's three entries are not whole in wine's Tahoma"
session windows
program_ended 30 || fail "lumivane.exe is still running 30 s after Exit"
[ "$app_status" = 0 ] || fail "lumivane.exe ended with status $app_status"
snapshot >"$work/after"

cmp -s "$work/debian.plain" "$work/windows.plain" ||
    fail "the markup differs from the Debian build's: $(head -c 300 "$work/windows.plain")"
cmp -s "$work/debian.html" "$work/windows.html" ||
    fail "the HTML differs from the Debian build's: $(head -c 300 "$work/windows.html")"
# Windows' HTML clipboard format: a header of byte offsets into the UTF-8 that follows it. The
# fragment between StartFragment and EndFragment, within StartHTML to EndHTML, is what the program
# copied, marked by the comments that Windows documents around it.
/usr/bin/python3 - "$work/windows.cf_html" "$work/debian.html" <<'PYTHON' || fail "the HTML Format's header is wrong"
import re, sys
data = open(sys.argv[1], "rb").read()
copied = open(sys.argv[2], "rb").read()
header = dict(re.findall(rb"^(\w+):([0-9.]+)\r\n", data[:300], re.M))
start_html, end_html = int(header[b"StartHTML"]), int(header[b"EndHTML"])
start, end = int(header[b"StartFragment"]), int(header[b"EndFragment"])
problems = []
if not start_html <= start <= end <= end_html <= len(data):
    problems.append(f"offsets out of order: {start_html} {start} {end} {end_html} of {len(data)}")
if not data[start_html:start].startswith(b"<"):
    problems.append(f"StartHTML {start_html} points at {data[start_html:start_html + 20]!r}")
if not data[:start].endswith(b"<!--StartFragment-->") or not data[end:].startswith(b"<!--EndFragment-->"):
    problems.append("the fragment is not between StartFragment and EndFragment")
if data[start:end] != copied:
    problems.append(f"the fragment is not the Debian build's HTML: {data[start:start + 200]!r}")
for problem in problems:
    print("windows window: HTML Format:", problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PYTHON
diff "$work/before" "$work/after" >&2 || fail "the session left the above (>) behind"
if grep -qi 'qtproject\|lumivane' "$work/after"; then
    fail "the registry holds a key of Qt's or the program's"
fi
# The markup's characters are the text pasted and typed, the emoji whole.
[ "$(sed -E 's/<FONT COLOR=#[0-9A-F]+>//g; s|</FONT>||g' "$work/windows.plain")" = "$text$typed" ] ||
    fail "the markup is not of the text pasted and typed: $(head -c 300 "$work/windows.plain")"

# Qt 6.8 draws text with DirectWrite, whose font database never gives a font without outlines to
# Qt's GDI font engine. That engine, which a user may choose for its sharper text, took such a font
# (Noto Color Emoji) at the first emoji shown and ended the program, until our patch to Qt
# (packaging/windows/qt-patches/0001-*): the text pasted, shown and copied back under it.
start_program wine "$windows" -platform windows:fontengine=gdi
main=$(window_titled Lumivane)
clipboard_put "$text"
xdotool windowfocus --sync "$main"
xdotool key --delay 150 alt+p
wait_idle 30
clipboard_put "nothing yet"
xdotool key --delay 150 alt+c
await 30 "Copy in lumivane.exe with the GDI font engine" copied
[ "$(clipboard)" = "$text" ] ||
    fail "with the GDI font engine Copy gave $(clipboard | head -c 300), not the text pasted"
xdotool key --delay 150 alt+x
program_ended 30 || fail "lumivane.exe with the GDI font engine is still running 30 s after Exit"
[ "$app_status" = 0 ] || fail "lumivane.exe with the GDI font engine ended with status $app_status"
echo "windows window: Paste and typing of CJK and emoji, the colour dialog, Original Fade," \
    "Generate and Copy; the markup and the HTML exactly the Debian build's; nothing left behind;" \
    "the emoji shown by the GDI font engine too"
