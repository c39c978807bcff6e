#!/usr/bin/env bash
# lumivane-fade ($1) as a shell user meets it: its exit statuses and messages for every kind of
# failure, pipes, -o, a full device and a full file system, and what it writes when all is well.
# $2 is the project's version, which --version must print.
set -euo pipefail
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
expect ab.txt 2 "lumivane-fade: only one FILE can be given" -- ab.txt ab.txt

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

# Output failures: status 1 and the place named; -o leaves the old file whole and nothing else.
got=0
"$fade" ab.txt >/dev/full 2>err || got=$?
[ "$got" = 1 ] && [ "$(cat err)" = "lumivane-fade: standard output: No space left on device" ] ||
    fail "a full device gave status $got and '$(cat err)'"
expect ab.txt 1 "lumivane-fade: no-such-folder/page.html: No such file or directory" \
    -- -o no-such-folder/page.html ab.txt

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
statuses=$("$fade" big.txt 2>err | head -c 10 >/dev/null; echo "${PIPESTATUS[0]}")
set -o pipefail
[ "$statuses" = 141 ] || fail "'| head' ended it with status $statuses"
[ ! -s err ] || fail "'| head' made it say '$(cat err)'"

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
[ "$("$fade" --version)" = "lumivane-fade (Lumivane) $version" ] ||
    fail "--version says '$("$fade" --version)'"
"$fade" --help | grep -q '^Usage: lumivane-fade \[OPTION\]... \[FILE\]$' || fail "--help"

if [ "$failures" -ne 0 ]; then
    echo "lumivane-fade: $failures failures" >&2
    exit 1
fi
echo "lumivane-fade: every case ended as it should"
