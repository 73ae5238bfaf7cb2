#!/bin/bash
# Renders the game icon SVG into the PNG and .ico files the platforms want: the sizes a
# desktop's icon theme looks for, and the .ico of Windows.
set -euo pipefail
cd "$(dirname "$0")/../assets/brand"
for s in 16 24 32 48 64 128 256 512; do rsvg-convert -w $s -h $s game_icon.svg -o "game_icon_$s.png"; done
/usr/bin/convert game_icon_16.png game_icon_32.png game_icon_48.png game_icon_256.png game_icon.ico
