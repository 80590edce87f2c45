#!/bin/bash
# Builds one contact sheet of every SVG picture in a folder: each picture is
# rendered with rsvg-convert, laid out in a grid on a grey checker (so
# transparency shows) and labelled with its resource path, native size and
# nine-slice borders. The sheet itself is an SVG rendered by rsvg-convert.
#
#   make-gallery.sh IMAGES_DIR OUT.png
#
# Fails when a picture does not render or its root element lacks plain
# numeric width and height, so the sheet doubles as a check of the folder.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 IMAGES_DIR OUT.png" >&2
  exit 2
fi
images_dir=$1
out=$2
command -v rsvg-convert >/dev/null || { echo "rsvg-convert not found (librsvg2-bin)" >&2; exit 1; }
[ -d "$images_dir" ] || { echo "$images_dir: not a folder" >&2; exit 1; }

columns=${GALLERY_COLUMNS:-6}
cell_w=280      # cell width in sheet units
pic=260         # square area a picture is fitted into
label_h=44
cell_h=$((pic + label_h + 16))
top=56

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Value of attribute $2 in the root tag $1, or empty.
attr() { printf '%s' "$1" | sed -n "s/.*[[:space:]]$2=\"\([^\"]*\)\".*/\1/p"; }
is_number() { [[ $1 =~ ^[0-9]+([.][0-9]+)?$ ]]; }
xml_escape() { printf '%s' "$1" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g'; }

shopt -s nullglob
files=("$images_dir"/*.svg)
if [ ${#files[@]} -eq 0 ]; then
  echo "$images_dir: no .svg files" >&2
  exit 1
fi
# Name order independent of the locale.
mapfile -t files < <(printf '%s\n' "${files[@]}" | LC_ALL=C sort)

body=$tmp/body.svg
: > "$body"
i=0
for svg in "${files[@]}"; do
  name=$(basename "$svg" .svg)
  root=$(tr '\n\r\t' '   ' < "$svg" | grep -o '<svg[[:space:]][^>]*>' | head -n 1 || true)
  w=$(attr "$root" width)
  h=$(attr "$root" height)
  if ! is_number "$w" || ! is_number "$h"; then
    echo "$svg: root <svg> needs plain numeric width and height" >&2
    exit 1
  fi
  if ! rsvg-convert -z 2 "$svg" -o "$tmp/$i.png"; then
    echo "$svg: does not render" >&2
    exit 1
  fi
  bl=$(attr "$root" data-border-left); br=$(attr "$root" data-border-right)
  bt=$(attr "$root" data-border-top); bb=$(attr "$root" data-border-bottom)

  col=$((i % columns)); row=$((i / columns))
  # Fit into the square, never more than twice the native size.
  read -r s dw dh x y < <(awk -v w="$w" -v h="$h" -v p="$pic" -v cw="$cell_w" \
      -v cx="$((col * cell_w))" -v cy="$((top + row * cell_h + 8))" 'BEGIN {
    s = 2; if (p / w < s) s = p / w; if (p / h < s) s = p / h
    dw = w * s; dh = h * s
    printf "%.4f %.2f %.2f %.2f %.2f\n", s, dw, dh, cx + (cw - dw) / 2, cy + (p - dh) / 2 }')
  ax=$((col * cell_w + (cell_w - pic) / 2)); ay=$((top + row * cell_h + 8))

  label="$(xml_escape "$name")"
  info="${w} × ${h}"
  if [ -n "$bl$br$bt$bb" ]; then info="$info  slice ${bl:-0} ${br:-0} ${bt:-0} ${bb:-0}"; fi
  info="$info  (×$(awk -v s="$s" 'BEGIN { printf "%.2g", s }'))"
  {
    echo "<rect x=\"$ax\" y=\"$ay\" width=\"$pic\" height=\"$pic\" fill=\"url(#checker)\"/>"
    echo "<image x=\"$x\" y=\"$y\" width=\"$dw\" height=\"$dh\" preserveAspectRatio=\"none\" xlink:href=\"$i.png\"/>"
    echo "<rect x=\"$x\" y=\"$y\" width=\"$dw\" height=\"$dh\" fill=\"none\" stroke=\"#00e5ff\" stroke-opacity=\"0.6\" stroke-width=\"1\" stroke-dasharray=\"4 3\"/>"
    if [ -n "$bl$br$bt$bb" ]; then
      # Nine-slice guides in magenta.
      awk -v x="$x" -v y="$y" -v dw="$dw" -v dh="$dh" -v s="$s" \
          -v l="${bl:-0}" -v r="${br:-0}" -v t="${bt:-0}" -v b="${bb:-0}" 'BEGIN {
        fmt = "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"#ff40ff\" stroke-width=\"1\" stroke-dasharray=\"3 3\"/>\n"
        printf fmt, x + l * s, y, x + l * s, y + dh
        printf fmt, x + dw - r * s, y, x + dw - r * s, y + dh
        printf fmt, x, y + t * s, x + dw, y + t * s
        printf fmt, x, y + dh - b * s, x + dw, y + dh - b * s }'
    fi
    echo "<text x=\"$((col * cell_w + cell_w / 2))\" y=\"$((ay + pic + 20))\" class=\"name\">$label</text>"
    echo "<text x=\"$((col * cell_w + cell_w / 2))\" y=\"$((ay + pic + 38))\" class=\"info\">$info</text>"
  } >> "$body"
  i=$((i + 1))
done

rows=$(( (i + columns - 1) / columns ))
sheet_w=$((columns * cell_w))
sheet_h=$((top + rows * cell_h + 8))
title="$(xml_escape "$(basename "$(cd "$images_dir" && pwd)")") — $i pictures"
{
  echo "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"$sheet_w\" height=\"$sheet_h\" viewBox=\"0 0 $sheet_w $sheet_h\">"
  echo '<defs><pattern id="checker" width="20" height="20" patternUnits="userSpaceOnUse">'
  echo '<rect width="20" height="20" fill="#7c7c7c"/><rect width="10" height="10" fill="#9a9a9a"/><rect x="10" y="10" width="10" height="10" fill="#9a9a9a"/></pattern>'
  echo '<style>text { font-family: "Roboto Condensed", "DejaVu Sans", sans-serif; text-anchor: middle; fill: #f0f0f0; }'
  echo '.name { font-size: 17px; font-weight: bold; } .info { font-size: 13px; fill: #b8b8c8; } .title { font-size: 26px; font-weight: bold; text-anchor: start; }</style></defs>'
  echo "<rect width=\"$sheet_w\" height=\"$sheet_h\" fill=\"#26262c\"/>"
  echo "<text x=\"16\" y=\"38\" class=\"title\">$title</text>"
  cat "$body"
  echo '</svg>'
} > "$tmp/gallery.svg"

rsvg-convert "$tmp/gallery.svg" -o "$out"
echo "$out: $i pictures"
