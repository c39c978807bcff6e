#!/usr/bin/env bash
# lumivane-fade ($1) as a shell user meets it: its exit statuses and messages for every kind of
# failure, pipes, -o, a full device and a full file system, and what it writes when all is well.
# $2 is the project's version, which --version must print. With a third argument,
# without-mount-namespaces, it runs where no mount namespace can be made, as in a container that
# refuses them: root runs it without CAP_SYS_ADMIN (which no other user has anyway).
set -euo pipefail
if [ "${3:-}" = without-mount-namespaces ] && unshare -m true 2>/dev/null; then
    exec setpriv --inh-caps=-sys_admin --bounding-set=-sys_admin bash "$0" "$@"
fi
fade=$(readlink -f "$1")
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0

fail() {
    echo "lumivane-fade: $*" >&2
    failures=$((failures + 1))
}

# Runs lumivane-fade with the arguments after "--", stdin from $1, and checks the exit status
# ($2) and what it said on stderr ($3, exactly; the usage hint follows a usage error).
expect() {
    local input=$1 status=$2 said=$3
    shift 4
    local got=0
    "$fade" "$@" <"$input" >"$work/out" 2>"$work/err" || got=$?
    if [ "$got" != "$status" ]; then
        fail "'$*' ended with status $got, not $status"
    fi
    local expected=$said
    if [ "$status" = 2 ]; then
        expected=$(printf "%s\nTry 'lumivane-fade --help' for more information." "$said")
    fi
    if [ "$(cat "$work/err")" != "$expected" ]; then
        fail "'$*' said '$(cat "$work/err")', not '$expected'"
    fi
    if [ "$status" != 0 ] && [ -s "$work/out" ]; then
        fail "'$*' failed, yet wrote to standard output"
    fi
}

printf 'ab' >ab.txt
printf '' >empty.txt
mkdir folder

# Usage errors: status 2 and a hint.
expect ab.txt 2 "lumivane-fade: unknown option '--colour=red'" -- --colour=red
expect ab.txt 2 "lumivane-fade: unknown method 'Original Fade': it is original, new or random" \
    -- -m "Original Fade"
expect ab.txt 2 "lumivane-fade: 'red' is no colour: it is six hexadecimal digits, #RRGGBB or RRGGBB" \
    -- --start=red
expect ab.txt 2 "lumivane-fade: '#12345' is no colour: it is six hexadecimal digits, #RRGGBB or RRGGBB" \
    -- -e '#12345'
expect ab.txt 2 "lumivane-fade: option '--end' needs a value" -- --end
expect ab.txt 2 "lumivane-fade: option '-s' needs a value" -- -s
expect ab.txt 2 "lumivane-fade: unknown option '-x'" -- -x ab.txt
expect ab.txt 2 "lumivane-fade: only one FILE can be given" -- ab.txt ab.txt
expect ab.txt 2 "lumivane-fade: unknown format 'html': it is font, span, bbcode or ansi" -- -f html
expect ab.txt 2 "lumivane-fade: option '--page' takes no value" -- --page=yes
expect ab.txt 2 "lumivane-fade: option '--help' takes no value" -- --help=1
for format in bbcode ansi; do
    expect ab.txt 2 \
        "lumivane-fade: --page makes an HTML page, for the font and span formats only, not $format" \
        -- --page -f "$format" -o refused.html
    [ ! -e refused.html ] || fail "--page with $format made its -o file"
done

# --help and --version answer whatever else stands on the line, mistakes included; where both
# stand, the first one given.
expect ab.txt 0 "" -- --help a b
grep -q '^Usage: lumivane-fade \[OPTION\]... \[FILE\]$' out || fail "--help a b wrote '$(cat out)'"
expect ab.txt 0 "" -- --version --page -f ansi
[ "$(cat out)" = "lumivane-fade (Lumivane) $version" ] || fail "--version --page -f ansi wrote '$(cat out)'"
expect ab.txt 0 "" -- --colour=red -m sideways -hV
grep -q '^Usage: ' out || fail "--colour=red -m sideways -hV wrote '$(cat out)'"

# Input failures: status 1, the file named, nothing written.
expect ab.txt 1 "lumivane-fade: missing.txt: No such file or directory" -- missing.txt
expect ab.txt 1 "lumivane-fade: folder: Is a directory" -- folder
if [ "$(id -u)" -ne 0 ]; then  # root reads every file
    printf 'x' >unreadable.txt
    chmod 000 unreadable.txt
    expect ab.txt 1 "lumivane-fade: unreadable.txt: Permission denied" -- unreadable.txt
fi
for bad in 'ab\xff:2' '\x80:0' 'a\xc0\x80:1' 'ab\xed\xa0\x80:2' '\xf4\x90\x80\x80:0' \
    'abc\xf0\x9f\x8c:3: the text ends inside a character'; do
    printf "${bad%%:*}" >bad.txt
    expect ab.txt 1 "lumivane-fade: bad.txt: not UTF-8 at byte ${bad#*:}" -- bad.txt
    expect bad.txt 1 "lumivane-fade: standard input: not UTF-8 at byte ${bad#*:}" -- -
done
for format in font span bbcode ansi; do
    expect bad.txt 1 "lumivane-fade: bad.txt: not UTF-8 at byte 3: the text ends inside a character" \
        -- -f "$format" bad.txt
done

# Standard input that cannot be read (closed here) is named as such, with or without "-".
for dash in "" -; do
    got=0
    "$fade" $dash <&- >out 2>err || got=$?
    [ "$got" = 1 ] && [ "$(cat err)" = "lumivane-fade: standard input: Bad file descriptor" ] ||
        fail "a closed standard input ${dash:+(-) }gave status $got and '$(cat err)'"
    [ ! -s out ] || fail "a closed standard input gave output"
done
# A text larger than the memory it may have: a sparse file of 4 GiB under a limit of 1 GiB of
# address space. A build with AddressSanitizer cannot start under such a limit at all.
truncate -s 4G huge.txt
if (ulimit -v 1048576 && "$fade" --version >/dev/null 2>&1); then
    got=0
    (ulimit -v 1048576 && exec "$fade" huge.txt) >out 2>err || got=$?
    [ "$got" = 1 ] && [ "$(cat err)" = "lumivane-fade: huge.txt: too large for the memory there is" ] ||
        fail "a text larger than memory gave status $got and '$(cat err)'"
    [ ! -s out ] || fail "a text larger than memory gave output"
else
    echo "lumivane-fade: no limit of address space for this build: the text larger than memory is not tried"
fi
rm huge.txt

# Output failures: status 1 and the place named; -o leaves the old file whole and nothing else.
for format in font span bbcode ansi; do
    got=0
    "$fade" -f "$format" ab.txt >/dev/full 2>err || got=$?
    [ "$got" = 1 ] && [ "$(cat err)" = "lumivane-fade: standard output: No space left on device" ] ||
        fail "a full device gave status $got and '$(cat err)' with $format"
done
expect ab.txt 1 "lumivane-fade: no-such-folder/page.html: its folder does not exist, so nothing \
was written" -- -o no-such-folder/page.html ab.txt

# --help and --version count a failure to write them as one; -o onto a folder, or onto a loop of
# links, is refused with status 1 and leaves nothing beside it.
for request in --help --version; do
    got=0
    "$fade" "$request" >/dev/full 2>err || got=$?
    [ "$got" = 1 ] && [ "$(cat err)" = "lumivane-fade: standard output: No space left on device" ] ||
        fail "$request to a full device gave status $got and '$(cat err)'"
done
expect ab.txt 1 "lumivane-fade: folder: Is a directory" -- -o folder ab.txt
ln -s loop.html loop.html
expect ab.txt 1 "lumivane-fade: loop.html: Too many levels of symbolic links" -- -o loop.html ab.txt
leftovers=(folder.* loop.html.*)
[ ! -e "${leftovers[0]}" ] || fail "a refused -o left ${leftovers[*]}"
rm loop.html

# A folder where no temporary file can be made: one without write permission. Root, whom no
# permission stops, runs the program without the capability that passes them by, and so meets
# the folder as any user does; that needs no mount namespace, which a container may refuse.
mkdir locked
printf 'old page' >locked/page.html
chmod 555 locked
locked=()
if [ "$(id -u)" -eq 0 ]; then
    locked=(setpriv --inh-caps=-dac_override --bounding-set=-dac_override)
fi
got=0
"${locked[@]}" "$fade" -o locked/page.html ab.txt 2>err || got=$?
chmod 755 locked
[ "$got" = 1 ] || fail "a locked folder gave status $got"
grep -Eq '^lumivane-fade: locked/page.html: no temporary file could be made beside it \(Permission denied\), so nothing was written$' err ||
    fail "a locked folder said '$(cat err)'"
[ "$(cat locked/page.html)" = "old page" ] || fail "a locked folder's page changed"

# -o onto a symbolic link replaces the file it leads to, as an editor saves, and keeps the link.
mkdir pages
printf 'old' >pages/real.html
chmod 640 pages/real.html
ln -s pages/real.html linked.html
"$fade" -o linked.html ab.txt || fail "-o onto a link failed"
[ -L linked.html ] || fail "-o replaced the link with a file"
[ "$(readlink linked.html)" = pages/real.html ] || fail "-o changed where the link leads"
[ "$(cat pages/real.html)" = "$("$fade" ab.txt)" ] || fail "-o did not write the linked file"
[ "$(stat -c %a pages/real.html)" = 640 ] || fail "-o changed the linked file's mode"
[ "$(ls -A pages)" = real.html ] || fail "-o left $(ls -A pages) beside the linked file"

# -o onto a device or a named pipe writes into it, as a shell's > does, and leaves it what it is:
# a full device says so, and /dev/stdout is the pipe that standard output is. Root, who could put
# a file in a device's place, meets a full device of the test's own.
mkfifo pipe.fifo
exec 3<>pipe.fifo
"$fade" -o pipe.fifo ab.txt || fail "-o onto a named pipe failed"
if [ -p pipe.fifo ]; then
    [ "$(head -c "$("$fade" ab.txt | wc -c)" <&3)" = "$("$fade" ab.txt)" ] ||
        fail "-o onto a named pipe wrote something else into it"
else
    fail "-o replaced a named pipe with a file"
fi
exec 3>&-
full_device=/dev/full
if [ "$(id -u)" -eq 0 ]; then
    mknod full c 1 7
    full_device=full
fi
expect ab.txt 1 "lumivane-fade: $full_device: No space left on device" -- -o "$full_device" ab.txt
[ -c "$full_device" ] || fail "-o replaced the device $full_device with a file"
[ "$("$fade" -o /dev/stdout ab.txt | cat)" = "$("$fade" ab.txt)" ] ||
    fail "-o /dev/stdout into a pipe did not write the fade there"
for leftover in ./*.lumivane-*; do
    [ ! -e "$leftover" ] || fail "-o onto a device or a pipe left $leftover"
done

# A read-only file is left as it was, with a message and status 1, even where root could write it.
printf 'old page' >readonly.html
chmod 444 readonly.html
expect ab.txt 1 "lumivane-fade: readonly.html: the file is read-only, so nothing was written" \
    -- -o readonly.html ab.txt
[ "$(cat readonly.html)" = "old page" ] || fail "-o changed a read-only file"
[ "$(ls readonly.html*)" = readonly.html ] || fail "-o left $(ls readonly.html*) beside a read-only file"

# As git writes its lock files: the new file is synced before the rename, the folder after it, so
# that after a power cut the page is either the old one or the whole new one. LeakSanitizer
# cannot run under ptrace and would end the sanitizer build's program: its leaks are checked in
# the other cases.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    strace -f -e trace=fsync,fdatasync,rename,renameat,renameat2,openat -o trace.txt \
    "$fade" -o "$work/page.html" ab.txt
synced=$(/usr/bin/python3 - "$work" trace.txt <<'PYTHON'
import re, sys
work, events, opened = sys.argv[1], [], {}
for line in open(sys.argv[2]):
    if m := re.search(r'openat\(AT_FDCWD, "([^"]*)".* = (\d+)$', line):
        opened[m[2]] = m[1]
    elif m := re.search(r'fsync\((\d+)\) += 0', line):
        name = opened.get(m[1], "?")
        events.append("folder" if name == work else "new file" if ".lumivane-" in name else name)
    elif re.search(r'rename\w*\(.*page\.html.* = 0', line):
        events.append("rename")
print(", ".join(events))
PYTHON
)
[ "$synced" = "new file, rename, folder" ] || fail "-o synced in the order: $synced"

# A full file system: a small tmpfs of its own where the test may mount one, else a limit on the
# size of a file (with SIGXFSZ ignored, writes past it fail as they would on a full disk). The
# old page must stay whole, and nothing else may be left beside it.
head -c 300000 /dev/zero | tr '\0' 'x' >long.txt
mkdir small
cat >inside.sh <<'INSIDE'
printf 'old page\n' >"$1/small/page.html"
status=0
"$2" -o "$1/small/page.html" "$1/long.txt" 2>"$1/err" || status=$?
cat "$1/small/page.html" >"$1/after"
ls -A "$1/small" >"$1/left"
exit $status
INSIDE
if unshare -m true 2>/dev/null; then
    full=(unshare -m sh -c 'mount -t tmpfs -o size=256k tmpfs "$0" && exec "$@"' "$work/small")
else
    full=(sh -c 'ulimit -f 64; trap "" XFSZ; exec "$@"' sh)
fi
got=0
"${full[@]}" sh inside.sh "$work" "$fade" || got=$?
[ "$got" = 1 ] || fail "a full file system gave status $got"
grep -Eq '^lumivane-fade: .*small/page.html: (No space left on device|File too large)$' err ||
    fail "a full file system said '$(cat err)'"
[ "$(cat after)" = "old page" ] || fail "a full file system did not leave the old page whole"
[ "$(cat left)" = "page.html" ] || fail "a full file system left $(xargs <left)"

# A closed pipe ends it quietly: no message, and the status of a program that SIGPIPE ended.
head -c 2000000 /dev/zero | tr '\0' 'x' >big.txt
set +o pipefail
for format in font span bbcode ansi; do
    statuses=$("$fade" -f "$format" big.txt 2>err | head -c 10 >/dev/null; echo "${PIPESTATUS[0]}")
    [ "$statuses" = 141 ] || fail "'| head' ended $format with status $statuses"
    [ ! -s err ] || fail "'| head' made $format say '$(cat err)'"
done
set -o pipefail

# Empty input is no change: nothing written, status 0, an -o file left alone.
expect empty.txt 0 "" -- -
[ ! -s out ] || fail "an empty text gave output"
printf 'kept' >kept.html
expect empty.txt 0 "" -- -o kept.html
[ "$(cat kept.html)" = kept ] || fail "an empty text replaced the -o file"

# What it writes: the window's markup of the example in its documentation, in UTF-8, from a
# file, from standard input and into -o alike; a byte order mark is no character.
markup='<FONT COLOR=#0000FF>é</FONT><FONT COLOR=#5555AA>🌈</FONT><FONT COLOR=#AAAA55>a</FONT>'
printf '\xef\xbb\xbfé🌈a' >text.txt
[ "$("$fade" text.txt)" = "$markup" ] || fail "the markup from a file is '$("$fade" text.txt)'"
[ "$("$fade" <text.txt)" = "$markup" ] || fail "the markup from standard input differs"
printf 'old' >page.html
chmod 640 page.html
"$fade" --output page.html text.txt || fail "-o failed"
[ "$(cat page.html)" = "$markup" ] || fail "-o wrote '$(cat page.html)'"
[ "$(stat -c %a page.html)" = 640 ] || fail "-o changed the file's mode to $(stat -c %a page.html)"
leftovers=(page.html.*)
[ ! -e "${leftovers[0]}" ] || fail "-o left a temporary file: ${leftovers[*]}"
[ "$("$fade" -m new -s '#000000' --end=ffffff ab.txt)" = \
    '<FONT COLOR=#0>a</FONT><FONT COLOR=#7FFFFF>b</FONT>' ] || fail "New Fade from black to white"
"$fade" --page text.txt >page.html
grep -q '^<!DOCTYPE html>$' page.html && grep -q '<meta charset="utf-8">' page.html &&
    grep -qF "$markup" page.html || fail "--page wrote '$(cat page.html)'"
# Each format of the same text, as the README shows them; a page of spans.
[ "$("$fade" -f span text.txt)" = '<span style="color:#0000FF">é</span><span style="color:#5555AA">🌈</span><span style="color:#AAAA55">a</span>' ] ||
    fail "span wrote '$("$fade" -f span text.txt)'"
[ "$("$fade" -f bbcode text.txt)" = '[color=#0000FF]é[/color][color=#5555AA]🌈[/color][color=#AAAA55]a[/color]' ] ||
    fail "bbcode wrote '$("$fade" -f bbcode text.txt)'"
[ "$("$fade" -f ansi text.txt)" = $'\e[38;2;0;0;255mé\e[38;2;85;85;170m🌈\e[38;2;170;170;85ma\e[39m' ] ||
    fail "ansi wrote '$("$fade" -f ansi text.txt)'"
# A method's or a format's name may be any start of it that is no other's.
[ "$("$fade" -f sp -m n text.txt)" = "$("$fade" -f span -m new text.txt)" ] ||
    fail "-f sp -m n wrote '$("$fade" -f sp -m n text.txt)'"
"$fade" -f span --page text.txt >page.html
grep -q '^<!DOCTYPE html>$' page.html && grep -qF '<span style="color:#0000FF">é</span>' page.html ||
    fail "--page -f span wrote '$(cat page.html)'"
[ "$("$fade" --version)" = "lumivane-fade (Lumivane) $version" ] ||
    fail "--version says '$("$fade" --version)'"
"$fade" --help | grep -q '^Usage: lumivane-fade \[OPTION\]... \[FILE\]$' || fail "--help"

if [ "$failures" -ne 0 ]; then
    echo "lumivane-fade: $failures failures" >&2
    exit 1
fi
echo "lumivane-fade: every case ended as it should"
