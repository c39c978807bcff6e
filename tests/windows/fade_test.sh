#!/usr/bin/env bash
# lumivane-fade.exe under wine against the Debian build, as a Windows user meets it:
#   fade_test.sh WINDOWS_FADE_EXE DEBIAN_FADE
# The same bytes for the same input and options: random texts with CR LF, lone CRs, NUL, Ctrl+Z
# and emoji, by every method and format, read from a file, from a pipe and from files whose names
# hold accents, CJK and emoji; -o into such names, replacing a file that is there, and never a
# read-only one, and into NUL; a name that Windows refuses, said in its own words; the statuses 0, 1 and 2 with
# the Debian build's messages and output; and a reader that stops early, which hears nothing.
set -euo pipefail
windows=$(readlink -f "$1")
debian=$(readlink -f "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEPREFIX=${WINEPREFIX:-$work/wine}
failures=0
fail() {
    echo "windows fade: $*" >&2
    failures=$((failures + 1))
}
wine_fade() { wine "$windows" "$@"; }
# A path as the program under wine names it: a new prefix maps / to Z:, and winepath would start a
# Windows process of its own for each name.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Random texts of the units that Windows' C library and consoles trip over.
/usr/bin/python3 - "$work" <<'PYTHON'
import random, sys
rng = random.Random(28)
units = ["a", "Z", " ", "\r\n", "\r", "\n", "\x00", "\x1a", "\t", "<", "&", "é", "東", "🌈",
         "👩‍💻", "\u2028", "\x1b", "\x7f"]
for k in range(12):
    text = "".join(rng.choice(units) for _ in range(rng.randint(1, 400)))
    if k == 0:
        text = "\x1a" + text + "\r"
    open(f"{sys.argv[1]}/text{k}.txt", "wb").write(text.encode("utf-8"))
PYTHON
wineboot -i >/dev/null 2>&1 || true

runs=0
for text in "$work"/text*.txt; do
    for method in original new random; do
        for format in font span bbcode ansi; do
            runs=$((runs + 1))
            "$debian" -m "$method" -f "$format" -s 102030 -e "#F0E0D0" "$text" >"$work/expected"
            wine_fade -m "$method" -f "$format" -s 102030 -e "#F0E0D0" "$(windows_path "$text")" \
                >"$work/got" || fail "$(basename "$text") $method $format: status $?"
            cmp -s "$work/expected" "$work/got" ||
                fail "$(basename "$text") $method $format: other bytes than the Debian build's"
            wine_fade -m "$method" -f "$format" -s 102030 -e "#F0E0D0" <"$text" >"$work/got"
            cmp -s "$work/expected" "$work/got" ||
                fail "$(basename "$text") $method $format from a pipe: other bytes"
        done
    done
done

# Names beyond the code page, for reading and for -o, which replaces a file that is there.
for name in "é.txt" "東京.txt" "🌈 fade.txt"; do
    cp "$work/text1.txt" "$work/$name"
    printf 'old' >"$work/out-$name.html"
    wine_fade --page -m new -o "$(windows_path "$work/out-$name.html")" "$(windows_path "$work/$name")" ||
        fail "$name: status $?"
    "$debian" --page -m new "$work/text1.txt" >"$work/expected"
    cmp -s "$work/expected" "$work/out-$name.html" || fail "-o $name: other bytes"
    leftover=$(find "$work" -maxdepth 1 -name "out-$name.html.*")
    [ -z "$leftover" ] || fail "-o $name left $leftover"
done

# A read-only file (wine shows a file without write permission as one) is left as it was.
printf 'old' >"$work/read-only.html"
chmod 444 "$work/read-only.html"
set +e
wine_fade -o "$(windows_path "$work/read-only.html")" "$(windows_path "$work/text1.txt")" 2>"$work/said"
status=$?
set -e
[ "$status" = 1 ] || fail "a read-only file: status $status"
[ "$(cat "$work/said")" = "lumivane-fade: $(windows_path "$work/read-only.html"): the file is read-only, so nothing was written" ] ||
    fail "a read-only file: said '$(cat "$work/said")'"
[ "$(cat "$work/read-only.html")" = old ] || fail "a read-only file was replaced"
[ -z "$(find "$work" -maxdepth 1 -name 'read-only.html.*')" ] || fail "a read-only file: a file was left beside it"

# -o NUL throws the fade away, as cmd's "> NUL" does: status 0, nothing said, no file made.
set +e
(cd "$work" && wine_fade -o NUL "$(windows_path "$work/text1.txt")") 2>"$work/said"
status=$?
set -e
[ "$status" = 0 ] && [ ! -s "$work/said" ] || fail "-o NUL: status $status, said '$(cat "$work/said")'"
[ -z "$(find "$work" -maxdepth 1 -iname 'nul*')" ] || fail "-o NUL made $(find "$work" -maxdepth 1 -iname 'nul*')"

# A name that Windows refuses with an error that has no errno (ERROR_INVALID_NAME, whose words
# under wine are "Invalid name"): said in Windows' own words, not in a near errno's, whether it is
# the output's or the input's; status 1, and nothing is made.
refused=$(windows_path "$work/a<b.html")
for words in "-o|$refused|$(windows_path "$work/text1.txt")" "$refused"; do
    IFS='|' read -ra args <<<"$words"
    set +e
    wine_fade "${args[@]}" >"$work/got_out" 2>"$work/said"
    status=$?
    set -e
    if [ "${args[0]}" = -o ]; then
        expected="$refused: no temporary file could be made beside it (Invalid name), so nothing was written"
    else
        expected="$refused: Invalid name"
    fi
    [ "$status" = 1 ] || fail "a refused name ${args[0]}: status $status"
    [ "$(cat "$work/said")" = "lumivane-fade: $expected" ] ||
        fail "a refused name ${args[0]}: said '$(cat "$work/said")'"
    [ ! -s "$work/got_out" ] || fail "a refused name ${args[0]}: wrote to standard output"
done
[ -z "$(find "$work" -maxdepth 1 -name 'a*b.html*')" ] || fail "a refused name: a file was made"

# Statuses, messages and what is written as on Debian: a missing file, text that is not UTF-8,
# usage errors, --help and --version over everything else, abbreviated names.
printf 'ab\xff' >"$work/bad.txt"
for words in "missing.txt" "bad.txt" "-m sideways" "--page -f ansi" "a b" \
    "--colour=red --help a b" "--version --page -f ansi" "-f sp -m n text1.txt"; do
    read -ra args <<<"$words"
    set +e
    (cd "$work" && "$debian" "${args[@]}" </dev/null >"$work/expected_out" 2>"$work/expected")
    expected_status=$?
    (cd "$work" && wine_fade "${args[@]}" </dev/null >"$work/got_out" 2>"$work/got")
    status=$?
    set -e
    [ "$status" = "$expected_status" ] || fail "'$words': status $status, not $expected_status"
    cmp -s "$work/expected" "$work/got" ||
        fail "'$words': said '$(cat "$work/got")', not '$(cat "$work/expected")'"
    cmp -s "$work/expected_out" "$work/got_out" || fail "'$words': wrote other bytes"
done

# A reader that stops early: nothing on standard error, and the status of a program that SIGPIPE
# ended on Debian.
yes "hello world" | head -c 2000000 >"$work/long.txt" || true  # yes ends on its closed pipe
set +o pipefail
status=$(wine_fade "$(windows_path "$work/long.txt")" 2>"$work/said" | head -c 100 >/dev/null
    echo "${PIPESTATUS[0]}")
set -o pipefail
[ "$status" = 141 ] || fail "a closed pipe: status $status"
[ ! -s "$work/said" ] || fail "a closed pipe made it say: $(cat "$work/said")"

[ "$failures" -eq 0 ] || exit 1
echo "windows fade: $runs runs and every name, status and message as the Debian build's"
