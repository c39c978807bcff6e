#!/usr/bin/env bash
# Emoji in colour in the text area of the real program ($1) on Xvfb, as the desktop's colour
# emoji font draws them, before the monochrome fonts that stand in front of it in fontconfig's
# fallbacks (Symbola, Noto Sans Symbols 2, DejaVu Sans): a text with a face, a rainbow, a hand
# with a skin tone, a flag and a red heart comes in through Paste, and a picture of the window
# must show five glyphs in colour on the text's line, each as wide as one, none split into two.
# Started again where fontconfig has no colour font, the program draws no emoji in colour and
# does not fail; and the window with a text without emoji is drawn to the same pixels in both.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=support/virtual_desktop.sh
source "$here/support/virtual_desktop.sh"
need_tools xclip import compare fc-list
run_on_virtual_desktop "$0" "$@"
begin_desktop_test emoji

program=$(readlink -f "$1")
emoji='Hallo 😀 🌈 👋🏽 🇩🇪 ❤️ café'
plain='Hallo café'
if [ -z "$(fc-list :color=true family)" ]; then
    echo "skipped: no colour emoji font installed (./scripts/test.sh installs fonts-noto-color-emoji)"
    exit 77
fi

# A desktop without a colour font: fontconfig's own configuration with every colour font left out.
cat >"$work/no-colour-fonts.conf" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
    <include ignore_missing="no">/etc/fonts/fonts.conf</include>
    <selectfont>
        <rejectfont><pattern><patelt name="color"><bool>true</bool></patelt></pattern></rejectfont>
    </selectfont>
</fontconfig>
XML

# Pastes the text $2 into the text area of the window $1 and saves a picture of the window as $3,
# once the program has taken the text and drawn it. The focus goes on to the method list, so
# that no caret blinks in the picture.
show_pasted() {
    clipboard_put "$2"
    xdotool windowfocus --sync "$1"
    xdotool key --delay 80 alt+p alt+c alt+m
    expect_copied "Paste and Copy" "$2"
    wait_idle 30
    import -window "$1" "$3"
}

# The glyphs in colour in the line of text that the picture $2 shows and $1 does not, the window
# being the same: a line "FIRST-COLUMN WIDTH" for each. The line is the rows in which the two
# differ, across the whole window; beside the text area there is only its scroll bar.
colour_glyphs() {
    local box width height
    box=$(convert "$1" "$2" -compose difference -composite -format '%@' info:)
    width=$(identify -format '%w' "$2")
    height=${box#*x}
    height=${height%%+*}
    convert "$2" -crop "${width}x${height}+0+${box##*+}" +repage -depth 8 rgb:- |
        /usr/bin/python3 "$here/emoji_glyphs.py" "$width" "$height"
}

# Desktop: the fonts of this machine. Bare: every colour font left out.
for desktop in desktop bare; do
    make_fresh_folders "$desktop"
    settings=("${fresh_folders[@]}")
    [ "$desktop" = desktop ] || settings+=("FONTCONFIG_FILE=$work/no-colour-fonts.conf")
    start_program "${settings[@]}" "$program"
    main=$(window_titled Lumivane)
    show_pasted "$main" "$plain" "$work/$desktop-plain.png"
    show_pasted "$main" "$emoji" "$work/$desktop-emoji.png"
    colour_glyphs "$work/$desktop-plain.png" "$work/$desktop-emoji.png" >"$work/$desktop-glyphs"
    stop_program
done

# Fails the test, and keeps the pictures of the window for whoever reads why.
fail_showing() {
    local picture
    for picture in "$work"/*.png; do
        cp "$picture" "${TMPDIR:-/tmp}/lumivane-emoji-$(basename "$picture")"
    done
    echo "emoji: the pictures of the window are in ${TMPDIR:-/tmp}/lumivane-emoji-*.png" >&2
    fail "$@"
}

glyphs=$(paste -s -d ',' "$work/desktop-glyphs")
echo "emoji: the glyphs in colour (first column and width): $glyphs"
count=$(wc -l <"$work/desktop-glyphs")
[ "$count" -eq 5 ] ||
    fail_showing "the text area shows $count glyphs in colour where '$emoji' has 5 emoji: $glyphs"
# A skin tone or a flag drawn as two glyphs, side by side, is twice as wide as the face.
read -r _ face <"$work/desktop-glyphs"
while read -r first width; do
    [ $((2 * width)) -le $((3 * face)) ] && [ $((3 * width)) -ge $((2 * face)) ] ||
        fail_showing "the glyph at column $first is $width pixels wide, the face $face: $glyphs"
done <"$work/desktop-glyphs"

[ ! -s "$work/bare-glyphs" ] ||
    fail_showing "with no colour font, glyphs in colour were drawn: $(paste -s -d ',' "$work/bare-glyphs")"
differing=$(compare -metric AE "$work/desktop-plain.png" "$work/bare-plain.png" null: 2>&1) || true
[ "$differing" = 0 ] ||
    fail_showing "the window with '$plain' is drawn otherwise with the colour emoji font than" \
        "without: $differing pixels differ"
echo "emoji: five emoji in colour, one glyph each; text without emoji drawn as without the font"
