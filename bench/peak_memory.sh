#!/usr/bin/env bash
# The real program's peak memory (VmHWM) over Generate on a long text, on a virtual X server
# with real input: the text is pasted, "Original Fade" chosen and Generate pressed. Then Copy
# must hand the whole markup to the clipboard. Usage: peak_memory.sh PROGRAM [CHARACTERS]
set -euo pipefail
# shellcheck source=../tests/support/virtual_desktop.sh
source "$(dirname "$(readlink -f "$0")")/../tests/support/virtual_desktop.sh"
need_tools xclip
run_on_virtual_desktop "$0" "$@"
begin_desktop_test peak-memory

program=$1
characters=${2:-1000000}

# Ordinary prose on one line, as in the benchmarks (yes stops when head has enough).
{ yes "The quick brown fox jumps over the lazy dog." | tr '\n' ' ' | head -c "$characters" \
    >"$work/text"; } || true

megabytes() {
    awk -v key="$1:" '$1 == key {printf "%.0f", $2 / 1024}' "/proc/$app/status"
}

make_fresh_folders program
start_program "${fresh_folders[@]}" "$program"
window_titled Lumivane >/dev/null
xdotool mousemove 300 160 click 1
xclip -selection clipboard -i "$work/text"
xdotool key alt+m space alt+p
wait_idle 120
echo "text pasted: VmRSS $(megabytes VmRSS) MB, VmHWM $(megabytes VmHWM) MB"
xdotool key alt+g
wait_idle 120
echo "after Generate: VmRSS $(megabytes VmRSS) MB, VmHWM $(megabytes VmHWM) MB"
xdotool key alt+c
await 120 "Copy" program_owns_clipboard
wait_idle 120
copied=$(xclip -selection clipboard -o | wc -c)
echo "after Copy: VmHWM $(megabytes VmHWM) MB; the clipboard holds $copied characters"
expected=$((characters * 28))
[ "$copied" -eq "$expected" ] || fail "expected $expected characters of markup"
