#!/usr/bin/env bash
# lumivane-fade.exe at a console, as a Windows user meets it at cmd.exe, beside the Debian build
# in the same terminal:
#   console_test.sh WINDOWS_FADE_EXE CONSOLE_PROBE_EXE DEBIAN_FADE
# Run in a real terminal (tmux), wine gives the program a console, in code page 437 as a default
# Western Windows has, and shows its screen in the terminal. The console must show the text's own
# characters in the font and ansi formats and each character in its colour, exactly as the
# Debian build shows them in the terminal, and a message naming an accented file. With -f ansi the
# console reads terminal colours while the fade is written (console_probe.exe watches its mode)
# and has its mode back at the end and after a Ctrl+C, which turns the colour off too.
set -euo pipefail
windows=$(readlink -f "$1")
probe=$(readlink -f "$2")
debian=$(readlink -f "$3")
for tool in tmux wine wineboot; do
    command -v "$tool" >/dev/null || {
        echo "windows console: $tool is missing" >&2
        exit 77
    }
done
work=$(mktemp -d)
terminal=(tmux -L "lumivane-console-$$")
trap '"${terminal[@]}" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEPREFIX=$work/wine
wineboot -i >/dev/null 2>&1 || true
cd "$work"
failures=0
fail() {
    echo "windows console: $*" >&2
    failures=$((failures + 1))
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Runs the command after $1 in a terminal of its own, named $1, in $work, until it ends.
start_in_terminal() {
    local name=$1
    shift
    printf '%q ' "$@" >"$name.command"
    "${terminal[@]}" new-session -d -s "$name" -x 200 -y 50 \
        "bash $name.command; touch $name.ended; sleep 600"
}
await() {
    local seconds=$1 what=$2
    shift 2
    local until=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -lt $until ] || {
            fail "$what did not happen within $seconds s"
            return 1
        }
        sleep 0.2
    done
}
# The screen of the terminal $1, its lines joined, as text ($1.text), and each of its characters
# with the colours and attributes it is shown in, one a line ($1.colors). Wine's console breaks a
# line at its own 80 cells, the escapes counted, and so in the middle of an escape where wine 10
# writes one; tmux then ends and begins the line with escapes of its own, which the bytes of a
# joined capture would show. What the screen shows is each character in its colour.
capture() {
    "${terminal[@]}" capture-pane -p -t "$1" | tr -d '\n' >"$1.text"
    "${terminal[@]}" capture-pane -p -e -t "$1" | shown_colors >"$1.colors"
}
# Whether in the characters and colours $1 (of shown_colors) the text $2 follows a coloured x in
# the terminal's own colour.
colour_off_before() {
    /usr/bin/python3 - "$1" "$2" <<'PYTHON'
import ast, sys
cells = [line.split("\t") for line in open(sys.argv[1], encoding="utf-8").read().splitlines()]
text = "".join(ast.literal_eval(cell[0]) for cell in cells)
at = text.find(sys.argv[2])
sys.exit(0 if at > 0 and text[at - 1] == "x" and cells[at - 1][1] != "default" and
         cells[at][1] == "default" else 1)
PYTHON
}
# tmux's capture with escapes (capture-pane -e) on standard input: each character it shows, with
# its foreground, background and attributes, as SGR escapes (ECMA-48) set them.
shown_colors() {
    /usr/bin/python3 -c '
import re, sys
text = sys.stdin.buffer.read().decode("utf-8", "replace").replace("\n", "")
foreground = background = "default"
attributes = set()
for escape, character in re.findall(r"\x1b\[([0-9;:]*)m|(.)", text, re.S):
    if character:
        print(repr(character), foreground, background, ",".join(map(str, sorted(attributes))) or "-",
              sep="\t")
        continue
    codes = [int(code or 0) for code in re.split("[;:]", escape)]
    while codes:
        code = codes.pop(0)
        if code in (38, 48):
            kind = codes.pop(0)
            color = "/".join(map(str, codes[:3])) if kind == 2 else f"#{codes[0]}"
            codes = codes[3:] if kind == 2 else codes[1:]
            foreground, background = (color, background) if code == 38 else (foreground, color)
        elif code == 0:
            foreground = background = "default"
            attributes.clear()
        elif code == 39:
            foreground = "default"
        elif code == 49:
            background = "default"
        elif 30 <= code <= 37 or 90 <= code <= 97:
            foreground = f"{code}"
        elif 40 <= code <= 47 or 100 <= code <= 107:
            background = f"{code}"
        elif 1 <= code <= 9:
            attributes.add(code)
        elif 21 <= code <= 29:
            attributes -= {1, 2} if code in (21, 22) else {code - 20}
'
}
run_in_terminal() {
    start_in_terminal "$@"
    await 60 "the end of '${*:2}'" test -e "$1.ended" && capture "$1"
}

# Characters of accented Latin, CJK and HTML's own, and a name beyond the code page. (Wine's
# console shows a character beyond U+FFFF as two U+FFFD, where Windows shows it whole.)
printf 'Grüße é 中文 <b>&' >text.txt
for format in font ansi; do
    run_in_terminal "debian-$format" "$debian" -f "$format" text.txt
    run_in_terminal "windows-$format" wine "$windows" -f "$format" text.txt
    cmp -s "debian-$format.text" "windows-$format.text" ||
        fail "-f $format shows '$(cat "windows-$format.text")', not '$(cat "debian-$format.text")'"
    diff "debian-$format.colors" "windows-$format.colors" >"$format.colors.diff" ||
        fail "-f $format's colours differ from the Debian build's (<) in the console (>):" \
            "$(head -n 20 "$format.colors.diff")"
done
run_in_terminal debian-message "$debian" nö.txt
run_in_terminal windows-message wine "$windows" nö.txt
[ "$(cat windows-message.text)" = "lumivane-fade: nö.txt: No such file or directory" ] ||
    fail "a missing accented file: '$(cat windows-message.text)'"
cmp -s debian-message.text windows-message.text || fail "the message is not the Debian build's"

# The console's mode while the colours are written, and after.
head -c 300000 /dev/zero | tr '\0' 'x' >long.txt
run_in_terminal modes wine "$probe" "$windows" -f ansi "$(windows_path "$work/long.txt")"
before=$(sed -nE 's/.*mode before: ([0-9]+).*/\1/p' modes.text)
grep -qE "modes while it ran: $before $((before | 4))status: 0mode after: $before\$" modes.text ||
    fail "-f ansi did not ask for the escapes and give the mode back: $(grep -o 'mode before.*' modes.text)"

# A Ctrl+C while the colours are written: the colour off, and the mode back.
head -c 30000000 /dev/zero | tr '\0' 'x' >longer.txt
start_in_terminal interrupted wine "$probe" "$windows" -f ansi "$(windows_path "$work/longer.txt")"
written() { "${terminal[@]}" capture-pane -p -t interrupted | grep -q xxxxx; }
if await 60 "the fade's start" written; then
    "${terminal[@]}" send-keys -t interrupted C-c
    await 60 "the end after Ctrl+C" test -e interrupted.ended && capture interrupted
    grep -qE "mode after: $before\$" interrupted.text ||
        fail "after Ctrl+C the mode is not $before: $(grep -o 'mode before.*' interrupted.text)"
    colour_off_before interrupted.colors "mode before" ||
        fail "after Ctrl+C the colour is still on: $(grep -o '.\{40\}mode before' interrupted.text)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "windows console: the text's characters and colours as the Debian build's, a message named" \
    "in accents, and the console's mode asked for and given back, after a Ctrl+C too"
