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
refuses "$program" --data-dir saves --assets .
if ((EUID)); then
  mkdir sealed && chmod a-w sealed
  refuses "$program" --data-dir sealed
fi
refuses env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$folder" "$program" --data-dir saves

for signal in TERM INT HUP; do
  rm -rf deephaul
  XDG_DATA_HOME=$folder SDL_VIDEODRIVER=x11 env --default-signal=HUP "$program" --size 270x480 2>log &
  game=$!
  window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Deephaul$') || fail "no window opened"
  xdotool windowsize "$window" 600 400
  # Presses Accept until the game has started.
  until grep -qs InitializationCompleted deephaul/outbox/bytebrew.jsonl; do
    [ $SECONDS -lt 400 ] && xdotool mousemove --window "$window" 300 270 click 1 sleep 0.3 || fail "the game did not start"
  done
  kill -"$signal" "$game" || fail "the game ended by itself"
  wait "$game"
  status=$?
  game=
  [ $status = 0 ] || fail "SIG$signal ended the game with status $status"
  grep -q '^Exception' log && fail "the game logged an exception"
  grep -q playerLevel deephaul/gameDB || fail "SIG$signal left no save under XDG_DATA_HOME"
done

echo "This is no database." >deephaul/gameDB
CI=1 timeout 60 "$program" --data-dir deephaul 2>log
[ $? = 1 ] && grep -q gameDB log || fail "a broken save did not end the game at once under CI"

env -u CI SDL_VIDEODRIVER=x11 "$program" --data-dir deephaul --size 270x480 2>log &
game=$!
sleep 2
kill -0 "$game" || fail "no message box waited for the player"
# Presses Close until the game has gone.
while kill -0 "$game" 2>/dev/null; do
  [ $SECONDS -lt 500 ] || fail "the message box did not close"
  timeout 5 xdotool search --onlyvisible --name '^Deephaul$' mousemove --window %1 135 327 click 1 2>/dev/null
  sleep 0.3
done
wait "$game"
status=$?
game=
[ $status = 1 ] || fail "the message box ended the game with status $status"
