#!/usr/bin/env bash
# The installer under wine, silently, as an administrator deploys it: /S installs for all users
# into Program Files, with a Start menu shortcut and an entry in Apps & features; the
# uninstaller's /S removes every file, folder, shortcut and registry key that it made.
#   installer_test.sh SETUP_EXE
set -euo pipefail
setup=$(readlink -f "$1")
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEPREFIX=$work/wine
fail() {
    echo "windows installer: $*" >&2
    exit 1
}
wineboot -i >/dev/null 2>&1 || true
wineserver -w
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumivane'
program_files=$(winepath -u 'C:\Program Files')
start_menu=$(winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')
temporary=$(readlink -f "$(winepath -u "$(wine cmd /c echo %TEMP% | tr -d '\r')")")
snapshot() {
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path "./${temporary#"$WINEPREFIX/drive_c/"}" -prune -o -print | sort)
    wine reg export 'HKLM\Software' "$(winepath -w "$work/hklm.reg")" /y >/dev/null 2>&1
    iconv -f UTF-16LE -t UTF-8 "$work/hklm.reg" | grep '^\[' | sort
}
snapshot >"$work/before"

wine "$setup" /S
wineserver -w
for file in lumivane.exe lumivane-fade.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
    platforms/qwindows.dll styles/qmodernwindowsstyle.dll LICENSE.txt Qt-NOTICE.txt uninstall.exe; do
    [ -f "$program_files/Lumivane/$file" ] || fail "/S did not install $file"
done
[ -f "$start_menu/Lumivane.lnk" ] || fail "/S made no Start menu shortcut"
for value in DisplayName DisplayVersion Publisher DisplayIcon UninstallString; do
    wine reg query "$key" /v "$value" >/dev/null 2>&1 || fail "Apps & features lacks $value"
done
installed=$(wine "$program_files/Lumivane/lumivane-fade.exe" --version | tr -d '\r')
[[ $installed == "lumivane-fade (Lumivane) "* ]] || fail "the installed lumivane-fade says '$installed'"

wine "$program_files/Lumivane/uninstall.exe" /S
wineserver -w
# The uninstaller runs a copy of itself from the temporary folder, which Windows deletes at the
# next start, as the uninstaller asks of it (MoveFileEx's MOVEFILE_DELAY_UNTIL_REBOOT): a restart.
wineboot -r >/dev/null 2>&1
wineserver -w
snapshot >"$work/after"
diff "$work/before" "$work/after" >&2 ||
    fail "the uninstaller left the above (>) or took it (<)"
# The running copy's folder, which Windows is asked to delete before the copy in it, and so keeps
# as every NSIS uninstaller leaves it: empty, in the user's temporary folder. Nothing else.
left=$(cd "$temporary" && find . -mindepth 1 ! \( -type d -empty -name '~nsu*.tmp' \) -print)
[ -z "$left" ] || fail "the uninstaller left in the temporary folder: $left"
echo "windows installer: /S installs every file, the shortcut and the entry; uninstall /S leaves nothing"
