#!/usr/bin/env bash
# A storm of random real input against the real program ($1) for $2 seconds, inside its own X
# server and session bus: storm.py drives it with xdotool and xclip. A third argument replays a
# seed; without one the storm draws a seed and prints it.
set -euo pipefail
# shellcheck source=support/virtual_desktop.sh
source "$(dirname "$(readlink -f "$0")")/support/virtual_desktop.sh"
need_tools xclip
run_on_virtual_desktop "$0" "$@"

seed=()
if [ $# -ge 3 ]; then
    seed=(--seed "$3")
fi
exec /usr/bin/python3 "$(dirname "$(readlink -f "$0")")/storm.py" "$1" "$2" "${seed[@]}"
