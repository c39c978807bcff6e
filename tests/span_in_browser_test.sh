#!/usr/bin/env bash
# lumivane-fade's span format ($1) as a browser and an HTML5 parser read it. For each method, a
# page of spans and a page of the window's FONT markup of the same text go to Debian's Chromium,
# which must show every character in the same colour on both, whatever hex text the FONT element
# holds; and html5lib, a parser that follows the HTML5 standard, must find no error at all in the
# page of spans. The text has markup characters, quotes, accents, CJK, an emoji, a tab, double
# spaces and line breaks of every kind.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
fade=$(readlink -f "$1")
for tool in chromium node; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done
if [ ! -d "$here/editors/node_modules/playwright-core" ]; then
    echo "skipped: playwright-core is not installed (npm ci in tests/editors)"
    exit 77
fi
/usr/bin/python3 -c 'import html5lib' 2>/dev/null || { echo "skipped: html5lib not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'Grüße <b>&amp; "quoted" \x27x\x27 <script>window.pwned = 1</script>\r\nzwei  🌈 Zeilen\tà 東京\rline\nthree\xe2\x80\xa8four\xe2\x80\xa9end' \
    >"$work/text.txt"
failures=0
for method in original new random; do
    "$fade" -m "$method" --page -o "$work/font.html" "$work/text.txt"
    "$fade" -m "$method" -f span --page -o "$work/span.html" "$work/text.txt"
    /usr/bin/python3 "$here/html5_errors.py" "$work/span.html" || failures=$((failures + 1))
    node "$here/editors/span_colours.mjs" "$work/font.html" "$work/span.html" >"$work/shown"
    /usr/bin/python3 - "$work/shown" "$method" "$work/text.txt" <<'PYTHON' || failures=$((failures + 1))
import json
import sys

font, span = (json.loads(line) for line in open(sys.argv[1]))
method = sys.argv[2]
text = open(sys.argv[3], encoding="utf-8").read()
visible = [c for c in text if not c.isspace()]
if [c for c, _ in font] != visible or [c for c, _ in span] != visible:
    sys.exit(f"{method}: the pages do not show the text's characters")
wrong = [(k, f, s) for k, (f, s) in enumerate(zip(font, span)) if f != s]
if wrong:
    sys.exit(f"{method}: {len(wrong)} characters in other colours than their FONT elements', "
             f"the first: {wrong[:3]}")
if len({color for _, color in span}) < 10:
    sys.exit(f"{method}: the page of spans shows too few colours to be a fade")
print(f"{method}: {len(span)} characters, each in its FONT element's colour")
PYTHON
done
# The script in the text stays text.
! grep -qi '<script' "$work/span.html" ||
    { echo "the page of spans holds a script element" >&2; failures=$((failures + 1)); }
exit $((failures != 0))
