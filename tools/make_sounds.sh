#!/bin/bash
# Builds every sound of the game into assets/sounds. The outputs are committed, so
# the game build never runs this. Needs: g++, fluidsynth, fluid-soundfont-gm, sox,
# vorbis-tools.
#
# Loudness: every file is brought to a target RMS level measured by sox over its
# sounding part (silence below -50 dBFS trimmed for the measurement only), then
# capped so the peak stays at or below -1.5 dBFS. Music sits at -20 dBFS RMS;
# effects at -17 dBFS RMS, a little forward because they are short.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=assets/sounds
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
SF2=/usr/share/sounds/sf2/FluidR3_GM.sf2

g++ -std=c++20 -O2 -Wall -Wextra -o "$WORK/make_sounds" tools/make_sounds.cpp
"$WORK/make_sounds" "$WORK"

rms_db() { sox "$1" -n silence 1 0.01 -50d reverse silence 1 0.01 -50d reverse stat 2>&1 | awk '/RMS     amplitude/ {print 20*log($3)/log(10)}'; }
peak_db() { sox "$1" -n stat 2>&1 | awk '/Maximum amplitude/ {a=$3} /Minimum amplitude/ {b=-$3} END {m=(a>b)?a:b; print 20*log(m)/log(10)}'; }
level() { # level IN OUT TARGET_RMS_DB
  local r p g
  r=$(rms_db "$1"); p=$(peak_db "$1")
  g=$(awk -v r="$r" -v p="$p" -v t="$3" 'BEGIN {g=t-r; if (p+g > -1.5) g=-1.5-p; printf "%.2f", g}')
  sox "$1" "$2" gain "$g"
}

mkdir -p "$OUT"
for n in ButtonClick MissionComplete MissionClaim; do
  level "$WORK/$n.wav" "$WORK/$n.lev.wav" -17
  oggenc -Q -q 5 -o "$OUT/$n.ogg" "$WORK/$n.lev.wav"
done
for n in music_sunny_streets music_crossing_breeze; do
  fluidsynth -ni -q -g 0.5 -r 44100 -F "$WORK/$n.raw.wav" "$SF2" "$WORK/$n.mid" >/dev/null 2>&1
  # the track ends on a held chord; let it ring 2 s, then a short fade to zero so
  # the playlist's jump back to the start never clicks
  sox "$WORK/$n.raw.wav" "$WORK/$n.cut.wav" silence 1 0.001 -70d reverse silence 1 0.3 -60d reverse
  sox "$WORK/$n.cut.wav" "$WORK/$n.trim.wav" highpass 25 fade t 0.004 -0 0.6
  level "$WORK/$n.trim.wav" "$WORK/$n.lev.wav" -20
  oggenc -Q -q 3 -o "$OUT/$n.ogg" "$WORK/$n.lev.wav"
done
ls -la "$OUT"
