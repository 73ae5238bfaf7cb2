#!/bin/bash
# Renders the game icon SVG into the PNG and .ico files the platforms want.
set -euo pipefail
cd "$(dirname "$0")/../assets/brand"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
rsvg-convert -w 512 -h 512 game_icon.svg -o game_icon_512.png
rsvg-convert -w 256 -h 256 game_icon.svg -o game_icon_256.png
for s in 16 32 48; do rsvg-convert -w $s -h $s game_icon.svg -o "$tmp/$s.png"; done
/usr/bin/convert "$tmp/16.png" "$tmp/32.png" "$tmp/48.png" game_icon_256.png game_icon.ico
