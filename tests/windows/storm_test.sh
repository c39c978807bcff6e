#!/usr/bin/env bash
# A storm of random real input against the real lumivane.exe under wine, as tests/storm_test.sh
# storms the Debian build, on a virtual X desktop of its own:
#   storm_test.sh WINDOWS_LUMIVANE_EXE TYPE_TEXT_EXE SECONDS [SEED]
# tests/storm.py drives it with xdotool and xclip, which wine hands on to the Windows clipboard:
# clicks, keys, pastes and typing (by type_text.exe, since xdotool types no more than one
# character beyond the keyboard's layout into a program under wine) with emoji and CJK among
# them, the colour dialog and the message boxes answered. Any end but Exit's fails it, and so does
# wine's report of an unhandled exception, which it writes on standard error rather than show
# its crash dialog. A fourth argument replays a seed.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../support/virtual_desktop.sh
source "$here/../support/virtual_desktop.sh"
need_tools wine wineboot wineserver xclip
run_on_virtual_desktop "$0" "$@"

windows=$(readlink -f "$1")
type_text=$(readlink -f "$2")
prefix=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEPREFIX=$prefix/wine
wineboot -i >/dev/null 2>&1 || true
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w

seed=()
if [ $# -ge 4 ]; then
    seed=(--seed "$4")
fi
/usr/bin/python3 "$here/../storm.py" --launcher wine --typer "wine '$type_text'" \
    --replay "$0 $1 $2" "$windows" "$3" "${seed[@]}"
