#!/usr/bin/env bash
# The real program's memory and processor time over Generate and Copy on a long text, on a
# virtual X server with real input: the text is pasted, "Original Fade" chosen and Generate
# pressed; then Copy, and the memory before any program has asked for the markup; then xclip
# takes the whole markup from the clipboard. Then Ctrl+Z in the text area, which brings the
# pasted text back, and Copy again, which must hand over exactly that text as plain text alone.
# Usage: peak_memory.sh PROGRAM [CHARACTERS]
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

# The program's processor time so far, in milliseconds (clock ticks of 10 ms).
processor_ms() {
    local ticks
    ticks=$(program_cpu)
    echo $((${ticks% *} * 10))
}

make_fresh_folders program
start_program "${fresh_folders[@]}" "$program"
window_titled Lumivane >/dev/null
xdotool mousemove 300 160 click 1
xclip -selection clipboard -i "$work/text"
xdotool key alt+m space alt+p
wait_idle 120
echo "text pasted: VmRSS $(megabytes VmRSS) MB, VmHWM $(megabytes VmHWM) MB"
before=$(processor_ms)
xdotool key alt+g
wait_idle 120
generated=$(processor_ms)
generate_rss=$(megabytes VmRSS)
echo "after Generate: VmRSS $generate_rss MB, VmHWM $(megabytes VmHWM) MB," \
    "$((generated - before)) ms of processor time"
xdotool key alt+c
await 120 "Copy" program_owns_clipboard
wait_idle 120
copied=$(processor_ms)
copy_rss=$(megabytes VmRSS)
echo "after Copy, before any program asks: VmRSS $copy_rss MB" \
    "($(awk -v a="$copy_rss" -v b="$generate_rss" 'BEGIN {printf "%.3f", a / b}') of Generate's)," \
    "$((copied - generated)) ms of processor time" \
    "($(awk -v a="$((copied - generated))" -v b="$((generated - before))" \
        'BEGIN {printf "%.3f", a / b}') of Generate's)"
characters_copied=$(xclip -selection clipboard -o | wc -c)
echo "after a program took the markup: VmRSS $(megabytes VmRSS) MB, VmHWM $(megabytes VmHWM) MB;" \
    "the clipboard held $characters_copied characters"
expected=$((characters * 28))
[ "$characters_copied" -eq "$expected" ] || fail "expected $expected characters of markup"

# A click into the text area, which gives it the focus.
xdotool mousemove 300 280 click 1
wait_idle 120
before=$(processor_ms)
xdotool key ctrl+z
wait_idle 120
undone=$(processor_ms)
echo "after Ctrl+Z: VmRSS $(megabytes VmRSS) MB, VmHWM $(megabytes VmHWM) MB," \
    "$((undone - before)) ms of processor time"
clipboard_put "not yet copied"
xdotool key alt+c
await 120 "Copy after Ctrl+Z" program_owns_clipboard
wait_idle 120
copied=$(processor_ms)
echo "after Copy: VmRSS $(megabytes VmRSS) MB, $((copied - undone)) ms of processor time"
if xclip -selection clipboard -o -t TARGETS | grep -x text/html >/dev/null; then
    fail "after Ctrl+Z, Copy offered HTML"
fi
xclip -selection clipboard -o | cmp -s - "$work/text" ||
    fail "after Ctrl+Z, Copy did not hand over the pasted text"
echo "after a program took the text: VmRSS $(megabytes VmRSS) MB, VmHWM $(megabytes VmHWM) MB"
