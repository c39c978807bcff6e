#!/usr/bin/env bash
# Checks that every command the README and docs/*.md tell a user to type as ./PATH runs as
# written: PATH must be a file in git with mode 100755, and executable in this checkout. A script
# that git holds as 100644 answers "Permission denied" when typed, though `bash PATH` runs it.
# Commands are the first word of each code span and of each line of a code block (after a "$ "
# prompt). Paths under build/ are made by the build and are not in git; they are left out.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."

# Prints FILE:LINE:PATH for each ./PATH that stands first in a code span or a code block's line.
commands() {
    awk '
        function check(text, line) {
            sub(/^[ \t]+/, "", text)
            sub(/^\$ +/, "", text)
            split(text, words, /[ \t]+/)
            if (words[1] ~ /^\.\/./)
                print FILENAME ":" line ":" words[1]
        }
        FNR == 1 { fenced = 0; indented = 0; blank = 1; inSpan = 0 }
        /^```/ { fenced = !fenced; next }
        fenced { check($0, FNR); next }
        # An indented code block begins after a blank line and runs until a line that is
        # neither indented nor blank.
        /^(    |\t)/ && (indented || (blank && !inSpan)) { indented = 1; check($0, FNR); next }
        /^[ \t]*$/ { blank = 1; inSpan = 0; next }
        {
            indented = 0
            blank = 0
            # A code span may run over several lines; each backtick opens or closes one.
            parts = split($0, part, "`")
            for (i = 1; i <= parts; i++) {
                if (i > 1) {
                    inSpan = !inSpan
                    if (inSpan) {
                        span = ""
                        spanLine = FNR
                    } else {
                        check(span, spanLine)
                    }
                }
                if (inSpan)
                    span = span " " part[i]
            }
        }
    ' README.md docs/*.md
}

failures=0
count=0
while IFS=: read -r file line command; do
    path=${command#./}
    [[ $path == build/* ]] && continue
    count=$((count + 1))
    mode=$(git ls-files --stage -- "$path" | cut -d' ' -f1)
    if [[ -z $mode ]]; then
        echo "$file:$line: $command is not a file in git" >&2
        failures=$((failures + 1))
    elif [[ $mode != 100755 ]]; then
        echo "$file:$line: $command is not executable in git (mode $mode):" \
            "git update-index --chmod=+x $path" >&2
        failures=$((failures + 1))
    elif [[ ! -x $path ]]; then
        echo "$file:$line: $command is not executable in this checkout: chmod +x $path" >&2
        failures=$((failures + 1))
    fi
done < <(commands)

if ((failures > 0)); then
    echo "$failures of the $count commands that README.md and docs/*.md name do not run" \
        "as written" >&2
    exit 1
fi
echo "README.md and docs/*.md: $count commands, each an executable script in git"
