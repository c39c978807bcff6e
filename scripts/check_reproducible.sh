#!/usr/bin/env bash
# Checks that anyone who builds this commit gets the release's very bytes. Once package.sh and
# windows.sh have made the Debian package, the zip and the installer in build/, this makes them
# again from a clone of the same commit (with this checkout's changes to its files), in a folder
# of another name and depth, later, under another umask, time zone and language, and compares
# the two builds' files. Where they differ, diffoscope shows in which member and how. Qt for
# Windows comes from the same cache both times: it is built once.
# With --package, the Debian package alone.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh

package_only=false
case "${1:-}" in
    "") ;;
    --package) package_only=true ;;
    *)
        echo "usage: $0 [--package]" >&2
        exit 2
        ;;
esac

ensure_packages "${REPRODUCIBLE_PACKAGES[@]}"

release_files=(build/package/*.deb build/package/SHA256SUMS)
$package_only || release_files+=(build/windows/*.zip build/windows/*-setup.exe build/windows/SHA256SUMS)
for file in "${release_files[@]}"; do
    [ -f "$file" ] || { echo "$file is missing: run scripts/package.sh and scripts/windows.sh first" >&2; exit 1; }
done

second=$PWD/build/reproducible/a/second/build-of-lumivane
rm -rf build/reproducible
git clone --quiet --no-hardlinks "$PWD" "$second"
if ! git diff --quiet HEAD; then
    git diff HEAD --binary | git -C "$second" apply
fi

# The other umask of the two usual ones, a time zone fourteen hours from UTC, and German, whose
# order of names differs from the C locale's; compiled into a folder of its own, so that the
# machine's locales stay as they are.
if [ "$(umask)" = 0002 ]; then other_umask=022; else other_umask=002; fi
locales=$PWD/build/reproducible/locales
mkdir -p "$locales"
localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8"
echo "Building the release again in $second: umask $other_umask, TZ=Pacific/Kiritimati, LC_ALL=de_DE.UTF-8"
(
    umask "$other_umask"
    cd "$second"
    export LOCPATH=$locales
    export TZ=Pacific/Kiritimati LC_ALL=de_DE.UTF-8
    bash scripts/package.sh >"$second.package.log" 2>&1 ||
        { cat "$second.package.log" >&2; exit 1; }
    if ! $package_only; then
        bash scripts/windows.sh >"$second.windows.log" 2>&1 ||
            { cat "$second.windows.log" >&2; exit 1; }
    fi
)

differ=0
for file in "${release_files[@]}"; do
    if cmp -s "$file" "$second/$file"; then
        echo "the same: $file"
    else
        echo "DIFFERENT: $file and $second/$file" >&2
        { diffoscope --text - "$file" "$second/$file" || true; } | head -n 300 >&2
        differ=1
    fi
done
[ "$differ" = 0 ] || { echo "The second build differs from the first" >&2; exit 1; }
cat build/package/SHA256SUMS
$package_only || cat build/windows/SHA256SUMS
