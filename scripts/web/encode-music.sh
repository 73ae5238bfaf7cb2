#!/usr/bin/env bash
# The web page's music: the desktop tracks of assets/sounds as mono, 22 kHz, Ogg Vorbis
# quality 0, about a quarter of their size; a phone's speaker plays mono anyway. The results
# are committed in web/sounds/, so building the page needs none of these tools.
# Needs: sox with Ogg support (libsox-fmt-all), vorbis-tools. Same input, same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
for f in assets/sounds/music_*.ogg; do
  out="web/sounds/$(basename "$f")"
  # No dither (-D): the encoder's own loss is far larger, and the output stays repeatable.
  sox -D "$f" -b 16 -t wav - channels 1 rate -v 22050 | oggenc -Q -q 0 -s 1 -o "$out" -
  echo "$out: $(stat -c %s "$out") bytes (desktop $(stat -c %s "$f"))"
done
