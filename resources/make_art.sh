#!/usr/bin/env bash
# Regenerates Lumivane's artwork (banner and window icons) with ImageMagick.
# Run from anywhere; the PNGs are written next to this script.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

BOLD=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
BOOK=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# fade T -> "#RRGGBB" for T in 0..1. We walk the hue circle from blue through
# violet and rose to a warm orange: a straight RGB mix of blue and orange goes
# muddy grey in the middle, which is exactly what the artwork should not show.
fade() {
  awk -v t="$1" 'BEGIN {
    h = (218 + 180 * t) % 360; s = 0.78; l = 0.50; a = s * (l < 1 - l ? l : 1 - l)
    split("0 8 4", n, " "); printf "#"
    for (i = 1; i <= 3; i++) {
      k = (n[i] + h / 30) % 12; m = k - 3 < 9 - k ? k - 3 : 9 - k
      m = m > 1 ? 1 : (m < -1 ? -1 : m)
      printf "%02X", int(255 * (l - a * m) + 0.5)
    }
    print ""
  }'
}

calc() { awk "BEGIN { printf \"%.2f\", $* }"; }
px()   { awk "BEGIN { printf \"%d\", int($* + 0.5) }"; }

# banner SCALE FILE: the name, one colour per letter, the way the program
# itself colours text. Drawn natively at each scale so @2x stays sharp.
banner() {
  local k=$1 out=$2 name=Lumivane
  local W=$((450 * k)) H=$((63 * k)) pt=$((44 * k)) x0=$((20 * k)) base=$((42 * k))
  local letters=() i x c
  for ((i = 0; i < ${#name}; i++)); do
    # Each letter starts where the word-so-far ends, so kerning is kept.
    x=$x0
    ((i > 0)) && x=$((x0 + $(convert -font "$BOLD" -pointsize $pt label:"${name:0:i}" -format %w info:)))
    c=$(fade "$(calc "$i / (${#name} - 1)")")
    letters+=(-fill "$c" -annotate "+$x+$base" "${name:i:1}")
  done
  # A smooth strip of the same fade, for the hairline under the name.
  local strip=()
  for i in 0 1 2 3 4 5 6 7 8; do strip+=(xc:"$(fade "$(calc "$i / 8")")"); done

  convert -size ${W}x${H} gradient:'#FFFFFF'-'#E6EBF3' -alpha set \
    \( -size ${W}x${H} xc:none -fill white -draw "roundrectangle 0,0 $((W - 1)),$((H - 1)) $((7 * k)),$((7 * k))" \) \
    -compose DstIn -composite -compose Over \
    -fill none -stroke '#8A95AA' -strokewidth $k \
    -draw "roundrectangle $(calc "$k / 2"),$(calc "$k / 2") $(calc "$W - 1 - $k / 2"),$(calc "$H - 1 - $k / 2") $((7 * k)),$((7 * k))" \
    -stroke none \
    \( -size ${W}x${H} xc:none -font "$BOLD" -pointsize $pt -fill '#0B1530' \
       -annotate +$((x0 + k))+$((base + k)) "$name" -blur 0x$k -channel A -evaluate multiply 0.30 +channel \) \
    -composite \
    -font "$BOLD" -pointsize $pt "${letters[@]}" \
    \( -size 1x1 "${strip[@]}" +append -filter Triangle -resize $((W - 40 * k))x$((2 * k))\! \) \
    -geometry +$((20 * k))+$((H - 12 * k)) -composite \
    -font "$BOOK" -pointsize $((11 * k)) -fill '#56617A' -gravity NorthEast \
    -annotate +$((20 * k))+$((14 * k)) 'colour-fade text' \
    -annotate +$((20 * k))+$((29 * k)) 'for hand-made HTML' \
    -depth 8 -strip "$out"
}

# icon SIZE: a dark rounded tile with an "L" built from five cells, one
# colour per cell, fading from blue to orange just as a faded line of text
# does. The cells sit on a 4-unit grid snapped to whole pixels, nudged up and
# right so the L looks centred; that keeps 16 and 24 px sharp.
icon() {
  local S=$1 u m r gap cell c col row x y k=0 kind=rectangle corner=""
  u=$(calc "$S / 16"); m=$((S / 32)); r=$(calc "$S * 3 / 16")
  gap=$(px "$u * 0.8")
  # Rounded cells only once there are enough pixels to show the rounding.
  if ((S >= 48)); then
    kind=roundrectangle corner=" $(calc "$u * 0.6"),$(calc "$u * 0.6")"
  fi
  cell=$(($(px "4 * $u") - gap))
  local draw=()
  for c in "0 0" "0 1" "0 2" "1 2" "2 2"; do
    read -r col row <<< "$c"
    x=$(($(px "(2 + 4 * $col) * $u") + gap)); y=$(px "(2 + 4 * $row) * $u")
    draw+=(-fill "$(fade "$(calc "$k / 4")")"
           -draw "$kind $x,$y $((x + cell - 1)),$((y + cell - 1))$corner")
    k=$((k + 1))
  done

  convert -size ${S}x${S} gradient:'#2E3D62'-'#182037' -alpha set \
    \( -size ${S}x${S} xc:none -fill white -draw "roundrectangle $m,$m $((S - 1 - m)),$((S - 1 - m)) $r,$r" \) \
    -compose DstIn -composite -compose Over \
    "${draw[@]}" -depth 8 -strip "icon-$S.png"
}

banner 1 banner.png
banner 2 banner@2x.png
for s in $(cat icon-sizes); do icon "$s"; done
# The same drawings in one file for Windows, which takes a program's icon from an .ico.
mapfile -t icons < <(for s in $(cat icon-sizes); do echo "icon-$s.png"; done)
convert "${icons[@]}" lumivane.ico
