#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in an optimised build with
# warnings as errors, and under AddressSanitizer and UndefinedBehaviorSanitizer, where two
# minutes of random real input storm the program on a virtual X server. The engine's and
# lumivane-fade's tests run a third time in a 32-bit x86 build, where size_t has 32 bits. Then
# checks the sources with shellcheck and clang-tidy, fuzzes the engine, the text display and
# lumivane-fade's UTF-8 reading, half a minute each (LUMIVANE_FUZZ_SECONDS), and checks the
# installation and the Debian package. Then the other Debian release, in a root of its own
# (scripts/other_release.sh): its optimised build and every test, shellcheck and clang-tidy, and
# its package, twice. Last, it builds the Windows release on Debian 13 (here, or in Debian 13's
# root) and runs under wine the engine's and lumivane-fade's tests, lumivane-fade.exe in pipes
# and at a console and lumivane.exe against the Debian build, two minutes of random real input
# against lumivane.exe, and the installer; Qt for Windows, where its cache lacks it, is built in
# the background from the start, at the lowest priority, in the processor time the other stages
# leave. Then it makes the package, the zip and the installer again in another folder, under
# another umask, time zone and language, and checks that they are the same bytes.
# Everything a test needs is installed first, so a test that skips fails it. Each build is a
# preset of CMakePresets.json, in build/PRESET.
#
# With --quick: the optimised build with warnings as errors and its tests without the desktop
# (ctest -LE desktop); no sanitizer build, no 32-bit build, no checks of the sources, no fuzzing,
# no package, no other release, no Windows.
# With --core: what every release gets, which the other release's root runs: the optimised
# build and all its tests, shellcheck and clang-tidy, and the package, made twice and compared.
# With --setup: installs what --core needs, and on Debian 13 what the Windows release needs.
# With --windows: on Debian 13, the Windows release and its tests, against the optimised build.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh
source scripts/debian_root.sh
source scripts/windows_qt.sh

mode=all
case "${1:-}" in
    "") ;;
    --quick | --core | --setup | --windows) mode=${1#--} ;;
    *)
        echo "usage: $0 [--quick | --core | --setup | --windows]" >&2
        exit 2
        ;;
esac

# Configures and builds the preset $1 and runs its tests; the ctest arguments come from the
# array `selection`.
build_and_test() {
    local preset=$1
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset" "${selection[@]}" | tee "build/$preset/ctest.log"
    if grep -q '(Skipped)$' "build/$preset/ctest.log"; then
        echo "The tests above were skipped, though everything they need is installed." >&2
        exit 1
    fi
}

# Every package that --core needs, and where the Windows release is made what it needs too.
setup_release() {
    local packages=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${LINT_PACKAGES[@]}"
        "${PACKAGE_CHECK_PACKAGES[@]}" "${REPRODUCIBLE_PACKAGES[@]}")
    if makes_windows_release; then
        packages+=("${WINDOWS_PACKAGES[@]}")
    fi
    ensure_packages "${packages[@]}"
    ensure_editors
}

# The Windows release, and its tests under wine against the Debian build (build/release).
windows_release_and_tests() {
    cmake --preset release >/dev/null
    cmake --build --preset release
    bash scripts/windows.sh
    ctest --preset windows
    # The programs as the zip holds them, with the DLLs beside them.
    local release
    release=$(find build/windows/stage -mindepth 1 -maxdepth 1 -type d -name 'lumivane-*')
    bash tests/windows/fade_test.sh "$release/lumivane-fade.exe" build/release/cli/lumivane-fade
    bash tests/windows/console_test.sh "$release/lumivane-fade.exe" build/windows/console_probe.exe \
        build/release/cli/lumivane-fade
    bash tests/windows/window_test.sh "$release/lumivane.exe" build/release/window/lumivane \
        build/windows/type_text.exe
    bash tests/windows/storm_test.sh "$release/lumivane.exe" build/windows/type_text.exe 120
    bash tests/windows/installer_test.sh build/windows/lumivane-*-setup.exe
}

case $mode in
    quick)
        ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_LIBRARIES[@]}"
        selection=(-LE desktop)
        build_and_test release
        exit 0
        ;;
    setup)
        setup_release
        exit 0
        ;;
    core)
        setup_release
        selection=()
        build_and_test release
        bash scripts/lint.sh
        bash scripts/package.sh
        bash scripts/check_reproducible.sh --package
        exit 0
        ;;
    windows)
        if ! makes_windows_release; then
            echo "The Windows release is made on $(debian_name "$WINDOWS_RELEASE_CODENAME")" >&2
            exit 1
        fi
        ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
        windows_release_and_tests
        exit 0
        ;;
esac

# Runs a stage and says how long it took, to keep an eye on continuous integration's time.
stages=()
stage() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    stages+=("$(printf '%-34s %5d s' "$name" $((SECONDS - start)))")
    echo "Stage passed: ${stages[-1]}"
}

# Qt for Windows, built where the cache lacks it, where the Windows release is made, in a
# process group of its own, which ends with the tests if they stop early. Its source is fetched
# first, in the foreground, since apt-get takes one lock at a time.
other=$(other_debian_codename)
windows_qt_log=build/windows-qt.log
start_windows_qt() {
    on_debian "$WINDOWS_RELEASE_CODENAME" bash -c \
        'source scripts/setup.sh && source scripts/windows_qt.sh && windows_qt_source >/dev/null'
    mkdir -p build
    # In a session of its own the build is a scheduling group of its own too, which the kernel
    # gives an equal share whatever its processes' nice: the group is made the nicest there is.
    setsid nice -n 19 bash -c 'echo 19 >/proc/self/autogroup 2>/dev/null || true
        source scripts/setup.sh && source scripts/debian_root.sh &&
        on_debian "$WINDOWS_RELEASE_CODENAME" bash -c \
            "source scripts/setup.sh && source scripts/windows_qt.sh && ensure_windows_qt"' \
        >"$windows_qt_log" 2>&1 &
    windows_qt_job=$!
    trap 'kill -- -"$windows_qt_job" 2>/dev/null || true' EXIT
}

windows_stage() {
    if ! wait "$windows_qt_job"; then
        cat "$windows_qt_log" >&2
        return 1
    fi
    cat "$windows_qt_log"
    on_debian "$WINDOWS_RELEASE_CODENAME" bash scripts/test.sh --windows
    # The release, for the comparison with a second build.
    makes_windows_release ||
        copy_windows_release_from_root "$WINDOWS_RELEASE_CODENAME"
}

# The other release's root first, and what the Windows release needs where it is made, so that
# Qt for Windows' build begins while the rest is installed.
stage "setup of $(debian_name "$other")'s root" bash scripts/other_release.sh --setup
if makes_windows_release; then
    stage "setup for Windows" ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
fi
stage "Qt for Windows' source" start_windows_qt
stage "setup" ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${X86_32_PACKAGES[@]}" \
    "${LINT_PACKAGES[@]}" "${PACKAGE_CHECK_PACKAGES[@]}" "${REPRODUCIBLE_PACKAGES[@]}"
stage "setup of the web editors" ensure_editors
selection=()
stage "optimised build and tests" build_and_test release
stage "shellcheck and clang-tidy" bash scripts/lint.sh
stage "sanitizer build and tests" build_and_test sanitize
stage "32-bit build and tests" build_and_test x86-32
stage "fuzzing" bash scripts/fuzz.sh
stage "package" bash scripts/package.sh
stage "$(debian_name "$other"): build, tests, package" bash scripts/other_release.sh
stage "Windows release and tests" windows_stage
stage "the same bytes from a second build" bash scripts/check_reproducible.sh
printf '%s\n' "Every stage passed on $(debian_name "$(debian_codename)"):" "${stages[@]}"
