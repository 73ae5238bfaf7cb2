#!/bin/sh
# Every screen and dialog at three phone and tablet sizes, from the scenario scripts, with a
# contact sheet per size:  tools/screenshots.sh GAME OUT_DIR  (SIZES="600x800 1280x720" for others)
set -eu
game=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
scenarios=$here/../tests/scenarios
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
debug="--set GameController._buildType=DebugBuild --set UITutorial._tutorialEnabled=false"
noads="--set AdNetwork._fill=Never --set AdController._admobBannerAd=false"
rm -rf "$out"
mkdir -p "$out"
# The local ad server, on a free port, for the banner feed's page and the cross-promotion.
server=$(dirname "$game")/tools/adserver/adserver
served=
if [ -x "$server" ]; then
  "$server" --port 0 --port-file "$out/.adserver_port" --log "$out/.adserver.jsonl" >/dev/null 2>&1 &
  serverPid=$!
  trap 'kill "$serverPid" 2>/dev/null' EXIT INT TERM
  for _ in $(seq 100); do
    [ -s "$out/.adserver_port" ] && break
    sleep 0.05
  done
  [ -s "$out/.adserver_port" ] && served=http://127.0.0.1:$(cat "$out/.adserver_port")
fi
[ -n "$served" ] || echo "screenshots: no ad server ($server): no banner feed or cross-promotion pictures" >&2
for size in ${SIZES:-360x640 540x960 1200x1600}; do
  dir=$out/$size
  mkdir -p "$dir"
  run() {  # run NAME SECONDS ARGS...: one scenario, its pictures named after it
    name=$1 seconds=$2
    shift 2
    work=$dir/.$name
    mkdir -p "$work"
    (cd "$work" && "$game" --headless --window "$size" --seconds "$seconds" --data-dir data "$@" >/dev/null 2>&1) ||
      echo "screenshots: $name at $size exited with $?" >&2
    for png in "$work"/*.png; do
      [ -e "$png" ] && mv "$png" "$dir/${name}_$(basename "$png")"
    done
    rm -rf "$work"
  }
  run gate 7.2 --script "$here/screenshots/gate_list.txt"
  run privacy 10.5 --script "$scenarios/privacy_adult.txt"
  run menus 9.5 $debug $noads --script "$here/screenshots/menus.txt"
  run screens 48 --seed 2 $debug $noads --script "$scenarios/screens.txt"
  run lesson 16 --seed 23 $debug --set UIController._firstUI=Game --set Network._reachability=Offline \
    --script "$here/screenshots/lesson.txt"
  run pages 10 --set GameController._buildType=DebugBuild --set UIOptions._uiOptionsType=Image \
    --script "$scenarios/tutorial_pages.txt"
  run ads 58 --seed 23 --set GameController._buildType=QABuild --set UIController._firstUI=Game \
    --set UITutorial._tutorialEnabled=false --set Network._reachability=Online --set AdController._adPosition=Top \
    --set MissionController._lastMissionType=Mission1 --script "$scenarios/ads_continue_closed_early.txt"
  run dialogs 15 $debug $noads --script "$here/screenshots/dialogs.txt"
  run claim 40 --seed 15 $debug $noads --script "$here/screenshots/claim.txt"
  # Autoplayed rounds, drawn only at their last frame: seed 6 at 14 cars on the road and 390
  # points; seed 1 just after two cars meet (the camera gliding to them) and on its game over,
  # once the mission note is gone and before the automatic player taps Play again.
  autoplay="--no-render --autoplay --set UIController._firstUI=Game"
  run busy 105.55 --seed 6 $debug $noads $autoplay --screenshot play.png
  run crash 86.4 --seed 1 $debug $noads $autoplay --screenshot cars.png
  run crash 89.17 --seed 1 $debug $noads $autoplay --screenshot gameover.png
  run video 7.2 --set GameController._buildType=QABuild --set Network._reachability=Online \
    --script "$scenarios/ads_coin_video.txt"
  if [ -n "$served" ]; then
    run feed 14.1 $debug --set AdNetwork._fill=Never --set Network._reachability=Online \
      --set "AdController._feedBaseURL=$served/adb?d={dataobject}&p=u&size=320x50&type=1" --script "$here/screenshots/banner.txt"
    run promo 10.1 $debug $noads --set Network._reachability=Online --set "Settings.CrossPromotionServerURL=$served" \
      --script "$here/screenshots/promo.txt"
  fi
  panel=
  for line in _fpsData _memory _platform _cpuModel _gpuModel _gpuApi _gpuSpec _ramSize _screenData _deviceModel; do
    panel="$panel --set DebugFPS.$line=true"
  done
  run debug 7.6 --seed 23 $debug $panel --set UIController._firstUI=Game --set Network._reachability=Offline \
    --script "$here/screenshots/debug.txt"
  # The stick's base sits at the bottom centre, a quarter of the height up, at every size; a
  # finger takes it up and to the right and is still on it at the end.
  w=${size%x*} h=${size#*x}
  printf 'at 0.5 screenshot idle.png\nat 1.0 drag %d %d %d %d 1.0\nat 1.9 screenshot held.png\n' \
    $((w / 2)) $((h * 3 / 4)) $((w * 65 / 100)) $((h * 3 / 4 - h * 74 / 1000)) >"$dir/.joystick.txt"
  run joystick 2 --scene joystick --set JoystickController._joystickType=DPad --script "$dir/.joystick.txt"
  rm -f "$dir/.joystick.txt"
  montage -label '%t' "$dir"/*.png -tile 6x -geometry 180x320+6+6 -pointsize 11 -background '#2B2F33' -fill white \
    "$out/contact_$size.png"
done
rm -f "$out/.adserver_port" "$out/.adserver.jsonl"
echo "screenshots: $(find "$out" -name '*.png' | wc -l) pictures in $out"
