#!/usr/bin/env bash
# lumivane-fade's ansi format ($1) as a real terminal shows it: tmux runs it in a pane, and
# capture-pane -e hands back each cell's colour. Every character must be in the colour a browser
# shows its FONT element's hex text in, read here by HTML's own rules for such colours; the lines
# must be the text's lines; and what is printed after the fade must be in the terminal's own
# colour. Text with accents, CJK, an emoji and an escape character, by each method.
set -euo pipefail
fade=$(readlink -f "$1")
command -v tmux >/dev/null || { echo "skipped: tmux not installed"; exit 77; }
work=$(mktemp -d)
socket="$work/tmux"
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

printf 'Grüße, à la ligne: 東京 and 🌈!\nsecond line <&> \x1b[31mred?\n' >"$work/text.txt"
failures=0
for method in original new random; do
    "$fade" -m "$method" "$work/text.txt" >"$work/font.html"
    # The pane's command as words of its own, which tmux runs without a shell's reading, so that
    # paths with spaces stay whole; bash gets them as its arguments.
    tmux -S "$socket" -f /dev/null new-session -d -x 120 -y 10 \
        bash -c '"$1" -m "$2" -f ansi "$3"; printf END; sleep 60' pane \
        "$fade" "$method" "$work/text.txt"
    # tmux shows what the command wrote a moment after it was written: the pane is read once it
    # shows END, which the command prints after the fade (or after 30 s, and the check says what
    # it showed).
    deadline=$((SECONDS + 30))
    until tmux -S "$socket" capture-pane -p -t 0 >"$work/shown" && grep -qx END "$work/shown"; do
        [ "$SECONDS" -lt "$deadline" ] || break
        sleep 0.05
    done
    tmux -S "$socket" capture-pane -e -p -t 0 >"$work/pane"
    tmux -S "$socket" kill-server
    /usr/bin/python3 - "$work/pane" "$work/font.html" "$method" <<'PYTHON' || failures=$((failures + 1))
import re
import sys

pane = open(sys.argv[1], encoding="utf-8").read()
font = open(sys.argv[2], encoding="utf-8").read()
method = sys.argv[3]


def legacy_color(digits):
    """The colour a browser shows for COLOR=#digits, by HTML's rules for legacy colour values."""
    if len(digits) == 3:
        return tuple(int(d * 2, 16) for d in digits)
    digits += "0" * (-len(digits) % 3)
    length = len(digits) // 3
    parts = [digits[k * length:(k + 1) * length] for k in range(3)]
    if length > 8:
        parts = [p[-8:] for p in parts]
        length = 8
    while length > 2 and all(p[0] == "0" for p in parts):
        parts = [p[1:] for p in parts]
        length -= 1
    return tuple(int(p[:2], 16) for p in parts)


elements = re.findall(r"<FONT COLOR=#([0-9A-F]+)>(.*?)</FONT>", font, re.S)
expected = [(c, legacy_color(d)) for d, c in elements if c not in "\r\n"]
expected = [("\ufffd" if c == "\x1b" else c, color) for c, color in expected]

# The cells as tmux hands them back: SGR sequences, then characters.
shown, color, lines = [], None, pane.rstrip("\n").split("\n")
for line in lines:
    for token in re.finditer(r"\x1b\[([0-9;]*)m|(.)", line):
        if token.group(1) is not None:
            codes = token.group(1).split(";")
            if codes[:2] == ["38", "2"]:
                color = tuple(int(c) for c in codes[2:5])
            elif codes in (["39"], ["0"], [""]):
                color = None
        else:
            shown.append((token.group(2), color))
fade, after = shown[:len(expected)], shown[len(expected):]
if "".join(c for c, _ in after) != "END" or any(color is not None for _, color in after):
    sys.exit(f"{method}: after the fade the terminal shows {after[:5]}, not END in its own colour")
if fade != expected:
    wrong = [(k, f, e) for k, (f, e) in enumerate(zip(fade, expected)) if f != e]
    sys.exit(f"{method}: {len(wrong)} cells differ from their FONT elements' colours: {wrong[:3]}")
rows = [re.sub(r"\x1b\[[0-9;]*m", "", line) for line in lines]
if rows[0] != "Grüße, à la ligne: 東京 and 🌈!" or not rows[1].startswith("second line <&> \ufffd"):
    sys.exit(f"{method}: the lines are {rows[:3]}")
print(f"{method}: {len(fade)} cells, each in its FONT element's colour; the terminal's colour after")
PYTHON
done
exit $((failures != 0))
