#!/bin/bash
# Renders every SVG, builds contact sheets, simulates colour-blind vision of the
# five cars, measures the sounds and checks that the data files are valid JSON.
# Needs: librsvg2-bin, imagemagick, sox, jq.  Output goes to ${OUT:-/tmp/jk-check}.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${OUT:-/tmp/jk-check}
CONVERT=/usr/bin/convert   # the real ImageMagick, not a stand-in earlier on PATH
rm -rf "$OUT"; mkdir -p "$OUT/png"
fail=0

echo "== SVG"
# The phone rasterises with nanosvg, which ignores these; keep them out of our art.
if grep -lE '<(text|use|clipPath|mask|filter|style)[ >]' -r assets/art assets/brand --include='*.svg'; then
  echo "unsupported SVG element in the files above"; fail=1
fi
while IFS= read -r f; do
  name=$(echo "${f#assets/}" | tr '/' '_' ); name=${name%.svg}
  w=$(sed -n 's/.*<svg[^>]* width="\([0-9.]*\)".*/\1/p' "$f" | head -1)
  # world art at 2x (64 px per unit) so small sprites are inspectable
  scale=2; case "$f" in *crossing.svg) scale=1;; *brand/*|*ui/*) scale=1;; esac
  rsvg-convert -z "$scale" -o "$OUT/png/$name.png" "$f" || { echo "render failed: $f"; fail=1; }
done < <(find assets/art assets/brand -name '*.svg' | sort)
n=$(ls "$OUT/png" | wc -l); echo "rendered $n"

sheet() { # sheet NAME PATTERN...
  local out=$1; shift
  montage -background '#7F8C8D' -fill white -pointsize 10 -label '%t' "$@" \
    -tile 8x -geometry '150x110>+8+8' "$OUT/$out.png" 2>/dev/null
}
sheet sheet_world $(ls "$OUT"/png/art_world_*.png | grep -v crossing)
sheet sheet_ui $(ls "$OUT"/png/art_ui_*.png | grep -v skins | grep -v tutorial)
sheet sheet_skins_tutorial "$OUT"/png/art_ui_skins_*.png "$OUT"/png/art_ui_tutorial_*.png
sheet sheet_brand "$OUT"/png/brand_*.png

# A crossing mock-up at phone scale with cars, people and coins placed where the
# game puts them (lanes +-1/+-3, zebras at +-5). World units: 32 px, y up.
rsvg-convert -o "$OUT/crossing.png" assets/art/world/crossing.svg
place() { # place PNG worldX worldY rotationDegrees
  local img=$1 x=$2 y=$3 rot=$4
  local px py
  px=$(echo "384 + $x*32" | bc); py=$(echo "640 - $y*32" | bc)
  $CONVERT "$OUT/crossing.png" \( "$img" -background none -rotate "$(echo "-1*$rot" | bc)" \) \
    -gravity center -geometry "+$(echo "$px-384" | bc)+$(echo "$py-640" | bc)" -composite "$OUT/crossing.png"
}
for v in car_red car_blue car_green car_yellow car_purple car_police truck_red coin pedestrian_stand pedestrian_dead hint_tap hint_swipe tutorial_marker; do
  rsvg-convert -o "$OUT/w_$v.png" "assets/art/world/$v.svg"
done
place "$OUT/w_car_red.png" 1 -9 90
place "$OUT/w_car_blue.png" 3 -5 90
place "$OUT/w_car_green.png" -1 7 270
place "$OUT/w_car_yellow.png" 8 1 180
place "$OUT/w_car_purple.png" -6 -3 0
place "$OUT/w_truck_red.png" -10 -1 0
place "$OUT/w_car_police.png" -3 12 270
place "$OUT/w_coin.png" 4 3 0
place "$OUT/w_coin.png" -2 -1 0
place "$OUT/w_pedestrian_stand.png" 5 -6 0
place "$OUT/w_pedestrian_stand.png" -7 5 270
place "$OUT/w_pedestrian_dead.png" -5 -8 0
place "$OUT/w_tutorial_marker.png" 1 -13 0
place "$OUT/w_car_blue.png" 1 -13 90
place "$OUT/w_hint_tap.png" 1 -13 90
place "$OUT/w_hint_swipe.png" 3 -13 90
# the camera's view: 18 x 32 units around the crossing
$CONVERT "$OUT/crossing.png" -gravity center -crop 576x1024+0+0 +repage "$OUT/crossing_view.png"

echo "== car colours under colour-blind simulation"
# Machado et al. 2009, severity 1, applied in sRGB space as a quick look
for f in car_red car_blue car_green car_yellow car_purple; do rsvg-convert -z 3 -o "$OUT/cb_$f.png" "assets/art/world/$f.svg"; done
$CONVERT "$OUT"/cb_car_{red,blue,green,yellow,purple}.png -background '#545A64' +append "$OUT/cars_normal.png"
$CONVERT "$OUT/cars_normal.png" -color-matrix '0.367322 0.860646 -0.227968  0.280085 0.672501 0.047413  -0.011820 0.042940 0.968881' "$OUT/cars_deuteranopia.png"
$CONVERT "$OUT/cars_normal.png" -color-matrix '0.152286 1.052583 -0.204868  0.114503 0.786281 0.099216  -0.003882 -0.048116 1.051998' "$OUT/cars_protanopia.png"
$CONVERT "$OUT/cars_normal.png" "$OUT/cars_deuteranopia.png" "$OUT/cars_protanopia.png" -append "$OUT/cars_colourblind.png"
/usr/bin/python3 tools/colour_distance.py

echo "== sounds"
for f in assets/sounds/*.ogg assets/sounds/*.wav; do
  [ -e "$f" ] || continue
  st=$(sox "$f" -n stat 2>&1)
  len=$(echo "$st" | awk '/Length/ {print $3}')
  peak=$(echo "$st" | awk '/Maximum amplitude/ {a=$3} /Minimum amplitude/ {b=-$3} END {print (a>b)?a:b}')
  rms=$(echo "$st" | awk '/RMS     amplitude/ {print $3}')
  db=$(echo "20*l($peak)/l(10)" | bc -l); rdb=$(echo "20*l($rms)/l(10)" | bc -l)
  printf '%-38s %7.2f s  peak %6.2f dBFS  rms %6.2f dBFS\n' "$f" "$len" "$db" "$rdb"
  if (( $(echo "$db > -1.0" | bc -l) )); then echo "  peak above -1 dBFS"; fail=1; fi
  case "$f" in *music*)
    if (( $(echo "$len < 60" | bc -l) )); then echo "  shorter than 60 s"; fail=1; fi
    # a click at the seam shows as a jump between the last and the first sample
    sox "$f" -t f32 -c 1 "$OUT/seam.raw"
    /usr/bin/python3 -c "
import struct,sys
d=open('$OUT/seam.raw','rb').read(); n=len(d)//4
a=struct.unpack('<8f',d[:32]); b=struct.unpack('<8f',d[-32:])
jump=abs(a[0]-b[-1]); edge=max(max(map(abs,a)),max(map(abs,b)))
print('  seam: first %.5f last %.5f jump %.5f' % (a[0], b[-1], jump))
sys.exit(1 if jump > 0.01 or edge > 0.02 else 0)" || { echo "  seam would click"; fail=1; }
  esac
done

echo "== data"
for f in assets/data/{vehicle_asset,mission_asset,shop_item_asset,audio_asset,tutorial_pages,scene_boot,scene_game}.json; do jq empty "$f" || { echo "bad JSON: $f"; fail=1; }; done
# every asset path named in the data must exist
for p in $(jq -r ".. | strings" assets/data/{vehicle_asset,mission_asset,shop_item_asset,audio_asset,tutorial_pages,scene_boot,scene_game}.json | grep -E '^(art|brand|sounds|fonts|data)/' | sort -u); do
  [ -e "assets/$p" ] || { echo "missing asset named in data: $p"; fail=1; }
done
/usr/bin/python3 tools/check_data.py || fail=1
echo "sheets in $OUT"
exit $fail
