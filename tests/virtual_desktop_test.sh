#!/usr/bin/env bash
# The virtual desktop that the other desktop tests run on keeps its X server up for the whole
# test. An X server resets itself by default whenever its last client has left, and the reset
# closes every connection still in its setup: a program that starts just then finds no display.
# Here a client connects and holds its setup back while another client, the last one, sets a
# property on the root window and leaves; then the held client finishes its setup. It must be
# let in, and the property must still be there: the server has not reset.
set -euo pipefail
# shellcheck source=support/virtual_desktop.sh
source "$(dirname "$(readlink -f "$0")")/support/virtual_desktop.sh"
need_tools xprop xauth
run_on_virtual_desktop "$0" "$@"
begin_desktop_test virtual-desktop

# The connection's setup as the X protocol has it, with the desktop's own cookie.
cookie=$(xauth list "$DISPLAY" | awk '{print $3; exit}')
/usr/bin/python3 - "${DISPLAY#:}" "$cookie" "$work" >"$work/held" 2>&1 <<'CLIENT' &
import os, socket, struct, sys, time
display, cookie, work = sys.argv[1], bytes.fromhex(sys.argv[2]), sys.argv[3]
name = b"MIT-MAGIC-COOKIE-1"
connection = socket.socket(socket.AF_UNIX)
connection.connect(f"/tmp/.X11-unix/X{display.split('.')[0]}")
print("connected", flush=True)
while not os.path.exists(os.path.join(work, "go")):
    time.sleep(0.05)
pad = lambda data: data + b"\0" * (-len(data) % 4)
try:
    connection.sendall(struct.pack("<cxHHHHxx", b"l", 11, 0, len(name), len(cookie))
                       + pad(name) + pad(cookie))
    answer = connection.recv(1)
except OSError:
    answer = b""
print({b"\x01": "let in", b"": "closed by the server"}.get(answer, f"refused {answer!r}"))
CLIENT
held=$!
background+=("$held")
await 10 "the held client's connection" grep -q connected "$work/held"
xprop -root -f LUMIVANE_MARK 8s -set LUMIVANE_MARK kept
touch "$work/go"
wait "$held" || fail "the held client failed: $(cat "$work/held")"
grep -q "let in" "$work/held" ||
    fail "a connection in its setup when the last client left was $(tail -n 1 "$work/held")"
[ "$(xprop -root LUMIVANE_MARK)" = 'LUMIVANE_MARK(STRING) = "kept"' ] ||
    fail "the X server reset itself when its last client left"
echo "virtual desktop: the X server stays up when its last client leaves"
