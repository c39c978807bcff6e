#!/usr/bin/env bash
# What Copy hands to the web's rich-text editors: the real program ($1) and Debian's Chromium run
# on one virtual X server. A text comes in through Paste, a method is clicked in the list,
# Generate and Copy are pressed, and paste_into_editors.mjs pastes the clipboard with Ctrl+V into
# TinyMCE 8 (inline), CKEditor 5 (classic, with its Font plugin), Quill 2 (snow, with a colour
# picker) and Lexical (rich text, importing HTML as Lexical's playground does), each at the
# version package-lock.json pins, and checks what each shows and saves. The
# texts: two lines with characters beyond ASCII, markup characters, quotes, a double space and
# an emoji, by New Fade and by Random Colors, whose colour texts have from one to eight digits;
# and a text of only line breaks. The editors come from npm (npm ci in this folder, which
# ./scripts/test.sh runs).
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/virtual_desktop.sh
source "$here/../support/virtual_desktop.sh"
need_tools xclip chromium node
if [ ! -d "$here/node_modules/playwright-core" ] || [ ! -d "$here/node_modules/lexical" ]; then
    echo "skipped: the editors are not installed (npm ci in tests/editors)"
    exit 77
fi
run_on_virtual_desktop "$0" "$@"
begin_desktop_test editors

program=$(readlink -f "$1")
make_fresh_folders program
start_program "${fresh_folders[@]}" "$program"
main=$(window_titled Lumivane)

printf 'Grüße <b>&amp; "quoted" \x27x\x27 <script>window.pwned = true</script>\r\nzwei  🌈 Zeilen, à la ligne' \
    >"$work/two-lines"
printf '\r\n\r\n\r\n' >"$work/line-breaks"

# The list's entries on the screen: the window's client area stands at (48, 129).
declare -A entry=([original]=440 [new]=453 [random]=466)
for round in "new two-lines" "random two-lines" "original line-breaks"; do
    read -r method text <<<"$round"
    xclip -selection clipboard -i "$work/$text"
    xdotool mousemove 100 "${entry[$method]}" click 1
    xdotool windowfocus --sync "$main"
    xdotool key --delay 80 alt+p alt+g alt+c
    await 30 "Copy" program_owns_clipboard
    clipboard >"$work/markup"
    echo "editors: $text by $method fade"
    node "$here/paste_into_editors.mjs" "$work/$text" "$work/markup" ||
        fail "the editors did not keep what Copy handed over of $text by $method fade"
done
echo "editors: TinyMCE, CKEditor 5, Quill and Lexical show and save every character in its colour," \
    "on its line"
