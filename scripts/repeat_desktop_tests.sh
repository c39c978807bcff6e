#!/usr/bin/env bash
# Proof that the desktop tests do not flake: runs every test that drives the real program on a
# virtual desktop (ctest's label desktop, the two-minute storm aside) N times in a row, 20 unless
# given, in the test command's optimised build and its sanitizer build, and counts per test and
# build how often it passed; a run in which a test was skipped counts as failed.
# With --load, two busy processes load the machine meanwhile, as other work on a shared machine
# would. The output of every run that failed or skipped is kept in build/repeat/.
#   scripts/repeat_desktop_tests.sh [--load] [N]
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh

load=false
if [ "${1:-}" = --load ]; then
    load=true
    shift
fi
runs=${1:-20}
case $runs in
    '' | *[!0-9]*)
        echo "usage: $0 [--load] [N]" >&2
        exit 2
        ;;
esac

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
ensure_editors
builds=(release sanitize)
for build in "${builds[@]}"; do
    cmake --preset "$build" >/dev/null
    cmake --build --preset "$build"
done

busy=()
stop_load() {
    if [ ${#busy[@]} -gt 0 ]; then
        kill "${busy[@]}" 2>/dev/null || true
    fi
}
trap stop_load EXIT
if $load; then
    for _ in 1 2; do
        bash -c 'while :; do :; done' &
        busy+=($!)
    done
fi

mkdir -p build/repeat
declare -A passed=() ran=()
tests=()
failures=0
for run in $(seq "$runs"); do
    for build in "${builds[@]}"; do
        log=build/repeat/$build-$run.log
        ctest --preset "$build" -L desktop -E real_input_storm >"$log" 2>&1 || true
        while read -r name result; do
            [ -n "${ran[$name,$build]:-}" ] || [ "$build" != "${builds[0]}" ] || tests+=("$name")
            ran[$name,$build]=$((${ran[$name,$build]:-0} + 1))
            if [ "$result" = Passed ]; then
                passed[$name,$build]=$((${passed[$name,$build]:-0} + 1))
            fi
        done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.+ *(\*\*\*)?([A-Za-z]+).*/\1 \3/p' "$log")
        # ctest says "100% tests passed" when some were skipped; a skip counts as a failure, as
        # in the test command.
        if grep -q '100% tests passed' "$log" && ! grep -q '(Skipped)$' "$log"; then
            rm "$log"
        else
            failures=$((failures + 1))
            echo "run $run, $build: a test failed or was skipped; its output is in $log"
        fi
    done
    echo "run $run of $runs done"
done

echo
echo "Passed, of $runs runs$($load && echo ', with two busy processes beside'):"
printf '%-36s' test
printf '%10s' "${builds[@]}"
echo
for name in "${tests[@]}"; do
    printf '%-36s' "$name"
    for build in "${builds[@]}"; do
        printf '%10s' "${passed[$name,$build]:-0}/${ran[$name,$build]:-0}"
    done
    echo
done
[ "$failures" -eq 0 ]
