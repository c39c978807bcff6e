# shellcheck shell=bash
# Sourced by the tests and scripts that drive the real program on a virtual desktop: an X server
# of their own (Xvfb) and a session bus, as a desktop provides them, with real input from xdotool.
# It starts the program with its standard error kept, and when a test fails it tells what the
# program said, whether it was still running, and how it ended.
#
#   source .../virtual_desktop.sh
#   need_tools xclip ...             # or the test is skipped, with the reason
#   run_on_virtual_desktop "$0" "$@"
#   begin_desktop_test session       # $work, and the report at a failing end
#   start_program "${fresh_folders[@]}" "$program"
#   main=$(window_titled Lumivane)
#   ...
#   fail "what went wrong"
#
# Its functions set, for the script that sources it: test_name, work, background, app, app_status,
# starts, program_errors and fresh_folders.
# shellcheck disable=SC2034

# Ends the test as skipped, with its reason, unless every command named is installed: status 77,
# which ctest counts as a skip. The full test command installs them all and counts a skip as a
# failure; a developer's own ctest run says what is missing.
need_tools() {
    local tool missing=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "skipped: ${missing[*]} not installed (./scripts/test.sh installs what the tests need)"
        exit 77
    fi
}

# The same for Python modules of Debian's own Python (/usr/bin/python3): `need_python gi Gtk:3.0`.
# A module with a version is one of the GObject introspection libraries.
need_python() {
    local module missing=()
    for module in "$@"; do
        if [[ $module == *:* ]]; then
            /usr/bin/python3 -c "import gi; gi.require_version('${module%%:*}', '${module#*:}')
from gi.repository import ${module%%:*}" >/dev/null 2>&1 || missing+=("$module")
        else
            /usr/bin/python3 -c "import $module" >/dev/null 2>&1 || missing+=("$module")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "skipped: Python's ${missing[*]} not installed (./scripts/test.sh installs them)"
        exit 77
    fi
}

# Runs the calling script again inside its own virtual desktop, unless it already runs in one:
#   run_on_virtual_desktop "$0" "$@"
# The X server is started with -noreset. By default an X server resets itself whenever its last
# client has left, and a reset closes every connection that is still in its setup: a program
# starting while the last xdotool or xclip left would find no display and end.
run_on_virtual_desktop() {
    if [ -z "${LUMIVANE_VIRTUAL_DESKTOP:-}" ]; then
        need_tools xvfb-run Xvfb xauth dbus-run-session xdotool
        export LUMIVANE_VIRTUAL_DESKTOP=1
        exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -noreset" \
            dbus-run-session -- bash "$@"
    fi
}

# Starts the test named $1 (its messages begin with it): a work folder $work, removed at the end,
# and at a failing end a picture of the screen, the report of the program (report_program) and
# the logs of the tools it ran beside it. Such a tool is started with start_beside, or its pid
# added to the array `background`, so that it is stopped at the end.
begin_desktop_test() {
    test_name=$1
    work=$(mktemp -d)
    mkdir "$work/logs"
    background=()
    app=
    starts=0
    trap end_desktop_test EXIT
}

end_desktop_test() {
    local status=$?
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
        local shot=${TMPDIR:-/tmp}/lumivane-$test_name.png
        if import -window root "$shot" 2>/dev/null; then
            echo "$test_name: the screen is in $shot" >&2
        fi
        report_program >&2
        report_logs >&2
    else
        report_program_said
    fi
    if [ -n "$app" ]; then
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    fi
    if [ ${#background[@]} -gt 0 ]; then
        kill "${background[@]}" 2>/dev/null || true
        wait "${background[@]}" 2>/dev/null || true
    fi
    rm -rf "$work"
    exit "$status"
}

fail() {
    echo "$test_name: $*" >&2
    exit 1
}

# Starts a tool beside the program, in the background, its output in $work/logs/NAME.log:
# `start_beside NAME COMMAND...`. It is stopped at the end of the test.
start_beside() {
    local name=$1
    shift
    "$@" >"$work/logs/$name.log" 2>&1 &
    background+=($!)
}

report_logs() {
    local log
    for log in "$work"/logs/*.log; do
        [ -s "$log" ] || continue
        echo "$test_name: the last of what $(basename "$log" .log) said:"
        tail -n 40 "$log" | sed 's/^/    /'
    done
}

# Makes fresh, empty home, configuration, data, cache and runtime folders under $work/$1 and sets
# `fresh_folders` to the environment that points the program at them.
make_fresh_folders() {
    local root=$work/$1
    mkdir -p "$root"/{home,config,data,cache,runtime}
    chmod 700 "$root/runtime"
    fresh_folders=("HOME=$root/home" "XDG_CONFIG_HOME=$root/config" "XDG_DATA_HOME=$root/data"
        "XDG_CACHE_HOME=$root/cache" "XDG_RUNTIME_DIR=$root/runtime")
}

# Starts the program in the background, as env does: `start_program [NAME=VALUE]... PROGRAM`. Its
# pid is $app, and what it writes on standard error goes to $program_errors, one file per start.
start_program() {
    starts=$((starts + 1))
    program_errors=$work/program-$starts.stderr
    app_status=
    env "$@" 2>"$program_errors" &
    app=$!
}

# Whether the program has ended: waits up to $1 seconds (10 unless given) and then succeeds when
# it has ended, with its exit status in $app_status.
program_ended() {
    local tenths=$((${1:-10} * 10))
    while [ "$tenths" -gt 0 ] && kill -0 "$app" 2>/dev/null; do
        sleep 0.1
        tenths=$((tenths - 1))
    done
    kill -0 "$app" 2>/dev/null && return 1
    if [ -z "$app_status" ]; then
        app_status=0
        wait "$app" || app_status=$?
    fi
    return 0
}

# Ends the program (the test is done with it) and waits until it has gone, with its windows.
stop_program() {
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
}

# Whether the program still runs, or how it ended, and what it said on standard error.
report_program() {
    [ "$starts" -gt 0 ] || return 0
    if [ -n "$app" ]; then
        if kill -0 "$app" 2>/dev/null; then
            echo "$test_name: the program (pid $app) was still running"
        elif program_ended 0; then
            if [ "$app_status" -gt 128 ]; then
                echo "$test_name: the program had ended, killed by signal" \
                    "$(kill -l "$((app_status - 128))") (status $app_status)"
            else
                echo "$test_name: the program had ended with status $app_status"
            fi
        fi
    fi
    local errors
    for errors in "$work"/program-*.stderr; do
        echo "$test_name: what the program said on standard error ($(basename "$errors" .stderr)):"
        if [ -s "$errors" ]; then
            sed 's/^/    /' "$errors"
        else
            echo "    (nothing)"
        fi
    done
}

# At a passing end, what the program said, if anything: a test never hides it.
report_program_said() {
    local errors
    for errors in "$work"/program-*.stderr; do
        if [ -s "$errors" ]; then
            echo "$test_name: the program said on standard error ($(basename "$errors" .stderr)):"
            sed 's/^/    /' "$errors"
        fi
    done
}

# Runs a command every tenth of a second until it succeeds: `await SECONDS WHAT COMMAND...`. Fails
# the test, saying that WHAT did not happen, after SECONDS.
await() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$what did not happen within $seconds s"
        sleep 0.1
    done
}

# The id of the shown window titled exactly $1 that belongs to the program started last (not a
# window of an earlier start that is still closing), once it shows; fails the test after 30 s.
window_titled() {
    local id='' deadline=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$deadline" ]; do
        id=$(xdotool search --all --onlyvisible --pid "$app" --name "^$1\$" 2>/dev/null |
            head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$app" 2>/dev/null || fail "the program ended before a window titled '$1' showed"
        sleep 0.1
    done
    fail "no window titled '$1' appeared within 30 s"
}

# Whether no shown window of the program's is titled exactly $1.
no_window_titled() {
    ! xdotool search --all --onlyvisible --pid "$app" --name "^$1\$" >/dev/null 2>&1
}

# Waits until the program has used no processor time for half a second while asleep: it has done
# what it was given and waits for more. Fails the test after $1 seconds (60 unless given), so
# that a program that stays busy fails it.
wait_idle() {
    local limit=$((2 * ${1:-60})) waited=0 before after
    after=$(program_cpu)
    while :; do
        sleep 0.5
        before=$after
        after=$(program_cpu)
        [ -n "$after" ] || fail "the program ended while the test waited for it"
        [ "$before" = "$after" ] && [ "${after#* }" = S ] && return 0
        waited=$((waited + 1))
        [ "$waited" -lt "$limit" ] || fail "the program is still busy after ${1:-60} s"
    done
}

# The program's processor time in clock ticks and its state (S while it sleeps), or nothing once
# it has ended. The state follows the command's name, which may hold spaces, in parentheses.
program_cpu() {
    local stat
    stat=$(cat "/proc/$app/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    # shellcheck disable=SC2086 # the fields of the line
    set -- $stat
    echo "$((${12} + ${13})) $1"
}

# The clipboard's text as xclip reads it.
clipboard() {
    xclip -selection clipboard -o 2>/dev/null || true
}

# Puts the text $1 on the clipboard: xclip offers it until another program takes the clipboard.
clipboard_put() {
    printf '%s' "$1" | xclip -selection clipboard -i
}

# Whether the clipboard is the program's: Qt offers text/plain;charset=utf-8, and xclip does not.
program_owns_clipboard() {
    xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -x 'text/plain;charset=utf-8' >/dev/null
}

# Waits until the program offers exactly the text $2 on the clipboard, after what $1 says the user
# did; fails the test after 30 s, with what the clipboard held. A clipboard that the program
# already owned before must first be given to xclip (clipboard_put), or an old Copy would do.
expect_copied() {
    local after=$1 expected=$2 got="(not the program's)" deadline=$((SECONDS + 30))
    while [ "$SECONDS" -lt "$deadline" ]; do
        if program_owns_clipboard; then
            got=$(clipboard)
            [ "$got" = "$expected" ] && return 0
        fi
        sleep 0.1
    done
    fail "after $after, the clipboard held '${got:0:300}', not '${expected:0:300}'"
}
