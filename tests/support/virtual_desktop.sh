# shellcheck shell=bash
# Sourced by the scripts that drive the real program on a virtual desktop: an X server of its
# own (Xvfb) and a session bus, as a desktop provides them, with real input from xdotool.

# Runs the calling script again inside its own virtual desktop, unless it already runs in one:
#   run_on_virtual_desktop "$0" "$@"
run_on_virtual_desktop() {
    if [ -z "${LUMIVANE_VIRTUAL_DESKTOP:-}" ]; then
        export LUMIVANE_VIRTUAL_DESKTOP=1
        exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
            dbus-run-session -- bash "$@"
    fi
}

# The id of the shown window titled exactly $1, once it shows; fails after 10 s.
window_titled() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window titled '$1' appeared" >&2
    return 1
}

# Waits until process $1 has used no processor time for half a second: it is idle again. Fails
# after $2 seconds (60 unless given), so that a program that stays busy fails the test.
wait_idle() {
    local before after waited=0
    after=$(awk '{print $14 + $15}' "/proc/$1/stat")
    while :; do
        sleep 0.5
        before=$after
        after=$(awk '{print $14 + $15}' "/proc/$1/stat")
        [ "$before" = "$after" ] && return 0
        waited=$((waited + 1))
        if [ "$waited" -ge $((2 * ${2:-60})) ]; then
            echo "process $1 is still busy after ${2:-60} s" >&2
            return 1
        fi
    done
}

# Waits up to 10 s for process $1 to end and gives its exit status: 0 only when it ended with 0;
# 124 when it is still running.
ended() {
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$1" 2>/dev/null; then
        return 124
    fi
    wait "$1"
}
