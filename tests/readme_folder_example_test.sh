#!/usr/bin/env bash
# The README's example that fades every text file of a folder into a page of its own, run as
# written, from a folder that has the texts and nothing else: each page is lumivane-fade's page
# of its text. $1 is the README, $2 lumivane-fade, which the example finds on PATH.
set -euo pipefail
readme=$(readlink -f "$1")
fade=$(readlink -f "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The code block that follows the sentence which introduces the example, its indent taken off.
example=$(awk '
    /^Every text file of a folder/ { found = 1; next }
    found && /^    / { sub(/^    /, ""); print; inBlock = 1; next }
    found && inBlock { exit }
' "$readme")
[ -n "$example" ] || { echo "The README has no folder example" >&2; exit 1; }

mkdir "$work/bin" "$work/site" "$work/site/titles"
ln -s "$fade" "$work/bin/lumivane-fade"
printf 'Welcome!' >"$work/site/titles/welcome.txt"
printf 'Über uns\nÜber 😀' >"$work/site/titles/about us.txt"
(cd "$work/site" && PATH=$work/bin:$PATH bash -euo pipefail -c "$example") ||
    { printf 'The folder example failed:\n%s\n' "$example" >&2; exit 1; }

failures=0
for name in welcome "about us"; do
    if ! cmp -s <("$fade" --page -m new "$work/site/titles/$name.txt") \
        "$work/site/pages/$name.html"; then
        echo "pages/$name.html is not the page of titles/$name.txt" >&2
        failures=$((failures + 1))
    fi
done
[ "$(find "$work/site/pages" -type f | wc -l)" = 2 ] ||
    { echo "pages/ holds other files than the two pages:" "$work/site/pages"/* >&2; exit 1; }
if ((failures > 0)); then
    exit 1
fi
echo "The README's folder example makes its folder and a page of each text"
