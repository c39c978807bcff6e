#!/usr/bin/env bash
# Emoji in colour in the text area of the real program ($1) on Xvfb, as GTK draws them, each one
# glyph: a face, a rainbow, a hand with a skin tone, a flag, a red heart, a keycap, a heart on fire
# joined by ZWJ and the rainbow flag come in through Paste, and a picture of the window must show
# eight glyphs in colour on the text's line, each as wide as one, none split into two. So in
# three UI fonts: Noto Sans (a GNOME desktop's), DejaVu Sans, which has its own outlines of the
# face and the heart, and what Qt's GTK platform theme hands it from GTK's settings (Cantarell).
# Started again where fontconfig has no colour font, the program draws no emoji in colour and
# does not fail; and the window with a text without emoji, symbols that are text by default among
# it (↔ ☀ ▶ ✔ ❤ ©), is drawn to the same pixels in both, with nothing in colour.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=support/virtual_desktop.sh
source "$here/support/virtual_desktop.sh"
need_tools xclip import compare fc-list
run_on_virtual_desktop "$0" "$@"
begin_desktop_test emoji

program=$(readlink -f "$1")
emoji='Hallo 😀 🌈 👋🏽 🇩🇪 ❤️ 1️⃣ ❤️‍🔥 🏳️‍🌈 café'
emoji_count=8
plain='Hallo café ↔ ☀ ▶ ✔ ❤ ©'
if [ -z "$(fc-list :color=true family)" ]; then
    echo "skipped: no colour emoji font installed (./scripts/test.sh installs fonts-noto-color-emoji)"
    exit 77
fi
for package in qt6-gtk-platformtheme fonts-cantarell fonts-dejavu-core fonts-noto-core; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        echo "skipped: $package not installed (./scripts/test.sh installs what the tests need)"
        exit 77
    fi
done

# fontconfig's own configuration, with the family $2 put first for sans-serif where $2 is not
# empty, and every colour font left out where $3 is "bare"; written to the file $1. A preferring
# alias would not win over Debian's own order for sans-serif (60-latin.conf).
font_config() {
    {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
        echo '<fontconfig>'
        echo '    <include ignore_missing="no">/etc/fonts/fonts.conf</include>'
        [ -z "$2" ] || cat <<XML
    <match target="pattern">
        <test qual="any" name="family"><string>sans-serif</string></test>
        <edit name="family" mode="prepend_first" binding="strong"><string>$2</string></edit>
    </match>
XML
        [ "$3" != bare ] || cat <<'XML'
    <selectfont>
        <rejectfont><pattern><patelt name="color"><bool>true</bool></patelt></pattern></rejectfont>
    </selectfont>
XML
        echo '</fontconfig>'
    } >"$1"
}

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

# Each UI font, with the fonts of this machine ("desktop") and with every colour font left out
# ("bare").
for font in noto dejavu gtk; do
    for fonts in desktop bare; do
        run=$font-$fonts
        make_fresh_folders "$run"
        settings=("${fresh_folders[@]}")
        case $font in
            noto) family='Noto Sans' ;;
            dejavu) family='DejaVu Sans' ;;
            gtk)
                family=
                settings+=(QT_QPA_PLATFORMTHEME=gtk3)
                mkdir -p "$work/$run/config/gtk-3.0"
                printf '[Settings]\ngtk-font-name=Cantarell 11\n' \
                    >"$work/$run/config/gtk-3.0/settings.ini"
                ;;
        esac
        font_config "$work/$run.conf" "$family" "$fonts"
        settings+=("FONTCONFIG_FILE=$work/$run.conf")
        start_program "${settings[@]}" "$program"
        main=$(window_titled Lumivane)
        show_pasted "$main" "$plain" "$work/$run-plain.png"
        show_pasted "$main" "$emoji" "$work/$run-emoji.png"
        colour_glyphs "$work/$run-plain.png" "$work/$run-emoji.png" >"$work/$run-glyphs"
        # The text without emoji against a full stop alone: nothing in colour.
        show_pasted "$main" . "$work/$run-stop.png"
        colour_glyphs "$work/$run-stop.png" "$work/$run-plain.png" >"$work/$run-plain-glyphs"
        stop_program
    done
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

for font in noto dejavu gtk; do
    glyphs=$(paste -s -d ',' "$work/$font-desktop-glyphs")
    echo "emoji: in $font, the glyphs in colour (first column and width): $glyphs"
    count=$(wc -l <"$work/$font-desktop-glyphs")
    [ "$count" -eq "$emoji_count" ] ||
        fail_showing "in $font, the text area shows $count glyphs in colour where '$emoji' has" \
            "$emoji_count emoji: $glyphs"
    # A skin tone, a flag or a keycap drawn as two glyphs, side by side, is twice as wide as
    # the face; a heart on fire as two too.
    read -r _ face <"$work/$font-desktop-glyphs"
    while read -r first width; do
        [ $((2 * width)) -le $((3 * face)) ] && [ $((3 * width)) -ge $((2 * face)) ] ||
            fail_showing "in $font, the glyph at column $first is $width pixels wide, the face" \
                "$face: $glyphs"
    done <"$work/$font-desktop-glyphs"
    for fonts in desktop bare; do
        [ ! -s "$work/$font-$fonts-plain-glyphs" ] ||
            fail_showing "in $font ($fonts), '$plain' has glyphs in colour:" \
                "$(paste -s -d ',' "$work/$font-$fonts-plain-glyphs")"
    done
    [ ! -s "$work/$font-bare-glyphs" ] ||
        fail_showing "in $font, with no colour font, glyphs in colour were drawn:" \
            "$(paste -s -d ',' "$work/$font-bare-glyphs")"
    differing=$(compare -metric AE "$work/$font-desktop-plain.png" "$work/$font-bare-plain.png" \
        null: 2>&1) || true
    [ "$differing" = 0 ] ||
        fail_showing "in $font, the window with '$plain' is drawn otherwise with the colour" \
            "emoji font than without: $differing pixels differ"
done
echo "emoji: $emoji_count emoji in colour, one glyph each, in three fonts; text without emoji" \
    "drawn as without the colour font"
