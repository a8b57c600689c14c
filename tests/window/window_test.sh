#!/usr/bin/env bash
# Starts the real program on the display given by xvfb-run. Usage: window_test.sh PROGRAM
set -uo pipefail
program=$1
folder=$(mktemp -d)
game=
trap '[ -z "$game" ] || kill -KILL "$game"; rm -rf "$folder"' EXIT
export SDL_AUDIODRIVER=dummy
cd "$folder" || exit

fail() {
  echo "FAILED: $*"
  cat log
  exit 1
}

refuses() {
  timeout 60 "$@" 2>log && fail "accepted: $*"
  [ "$(wc -l <log)" = 1 ] && grep -q '^deephaul: ' log || fail "no single clear line for: $*"
}

"$program" --help 2>log | grep -q -e --data-dir || fail "--help"
"$program" --version 2>log | grep -q '^Deephaul [0-9]' || fail "--version"
refuses "$program" --sideways
refuses "$program" --size 540
refuses "$program" --size 0x960
refuses "$program" --data-dir /dev/null/saves
refuses "$program" --data-dir saves --assets nowhere
refuses env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$folder" "$program" --data-dir saves

for signal in TERM INT; do
  XDG_DATA_HOME=$folder SDL_VIDEODRIVER=x11 "$program" --size 270x480 2>log &
  game=$!
  window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Deephaul$') || fail "no window opened"
  xdotool windowsize "$window" 600 400 mousemove --window "$window" 300 200 click 1 sleep 1
  kill -"$signal" "$game" || fail "the game ended by itself"
  wait "$game"
  status=$?
  game=
  [ $status = 0 ] || fail "SIG$signal ended the game with status $status"
  grep -q '^Exception' log && fail "the game logged an exception"
done
[ -d deephaul ] || fail "no data folder under XDG_DATA_HOME"
