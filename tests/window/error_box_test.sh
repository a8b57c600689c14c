#!/usr/bin/env bash
# Starts the real game, with no terminal, where it tells a refused start or a failed last save in the
# desktop's box, and ends it while the box shows: the box ends with it and leaves nothing running, and
# the next start is not refused. Display servers of the test's own give the screens: one of 8 bits,
# where the game's window cannot show, and one of 24.
# Usage: error_box_test.sh PROGRAM PLAYTEST
set -uo pipefail
program=$1
playtest=$2
source "$(dirname "$0")/../support/shell/real_game.sh"
data=$folder/saves
servers=()
# Ends the display servers. A server looks for the signal just before it sleeps: one that comes in between
# is seen only when it next wakes, which an idle server does after minutes; told again, it wakes and ends.
stop_servers() {
  local server tries
  for server in "${servers[@]}"; do
    for ((tries = 0; tries < 100; tries++)); do
      kill "$server" 2>/dev/null || continue 2
      sleep 0.1
    done
    kill -KILL "$server" 2>/dev/null
  done
}
trap '[ -z "$game" ] || kill -KILL "$game" 2>/dev/null; stop_servers; chmod -R u+w "$folder"; rm -rf "$folder"' EXIT

# Root passes every permission check, so as root the game runs without that override.
held=()
if ((!EUID)); then
  command -v setpriv >/dev/null || { echo "skipped: as root, setpriv is needed to give up the permission override"; exit 77; }
  held=(setpriv --bounding-set=-dac_override,-dac_read_search,-fowner)
fi

# Starts a display server with one screen of SIZE (WxHxDEPTH) and sets the variable NAME to its display.
# One that reset whenever its last client left would drop the box that connects just as the game's own
# window or a look for the box leaves, which no desktop does, as its own clients stay.
start_screen() {
  local name=$1 size=$2
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset 3>"$folder/$name" 2>/dev/null &
  servers+=($!)
  until [ -s "$folder/$name" ]; do
    [ $SECONDS -lt 60 ] && sleep 0.1 || fail "no display server started for $size"
  done
  printf -v "$name" ':%s' "$(head -n 1 "$folder/$name")"
}
start_screen eight_bits 540x960x8
start_screen true_colour 1280x1024x24

# Whether the process runs; a zombie has ended.
running() { ps -o stat= -p "$1" 2>/dev/null | grep -qv '^Z'; }

# The processes below the game, as they are now.
descendants() {
  local child
  for child in $(pgrep -P "$1"); do
    echo "$child"
    descendants "$child"
  done
}

# Whether a window of that TITLE shows on the DISPLAY.
shows() {
  local candidate
  # The box's title is its own property, which a search by name does not read.
  for candidate in $(DISPLAY=$1 xdotool search --onlyvisible --classname '' 2>/dev/null); do
    [ "$(DISPLAY=$1 xdotool getwindowname "$candidate" 2>/dev/null)" = "$2" ] && return 0
  done
  return 1
}

# Waits for the box of that TITLE on the DISPLAY, shown by the game, and sets `box` to its processes.
box_shows() {
  box_place=("$@")
  until shows "$@"; do
    [ $SECONDS -lt 500 ] && running "$game" && sleep 0.2 || fail "no box \"$2\" showed"
  done
  box=$(descendants "$game")
  [ -n "$box" ] || fail "the box showed from no process of its own"
}

# Sends the game the SIGNAL and expects it to end, the box with it, at once: with STATUS, and nothing left running.
ends_with_box() {
  local signal=$1 expected=$2 deadline=$((SECONDS + 10)) process status
  kill "-$signal" "$game"
  while running "$game"; do
    [ $SECONDS -lt $deadline ] && sleep 0.1 || fail "SIG$signal did not end a game whose box showed"
  done
  wait "$game" 2>/dev/null
  status=$?
  game=
  [ $status = "$expected" ] || fail "SIG$signal ended the game with status $status"
  for process in $box; do
    while running "$process"; do
      [ $SECONDS -lt $deadline ] && sleep 0.1 || fail "the box outlived its game, as $(ps -o pid=,args= -p "$process")"
    done
  done
  shows "${box_place[@]}" && fail "the box stayed on the screen"
}

printf 'until Accept\ntap Accept\nwait 1\n' >"$folder/accept.play"
"$playtest" --data-dir "$data" "$folder/accept.play" >/dev/null 2>"$folder/log" || fail "the first game did not run"
printf 'wait 1\n' >"$folder/short.play"

# A refused start: the game's window cannot show on 8 bits. Its handlers of the window's signals stay.
for signal in TERM INT HUP; do
  DISPLAY=$eight_bits env -u CI --default-signal=HUP SDL_VIDEODRIVER=x11 "$program" --data-dir "$data" 2>"$folder/log" &
  game=$!
  box_shows "$eight_bits" "Deephaul cannot start"
  ends_with_box "$signal" 1
done

# A failed last save: the folder made read-only in play. While the box shows, the game holds the folder,
# so that no other game takes it; the box holds none of it, which would keep the folder taken after a kill.
for signal in KILL TERM; do
  before=$(grep -cs InitializationCompleted "$data/outbox/bytebrew.jsonl")
  DISPLAY=$true_colour env -u CI SDL_VIDEODRIVER=x11 "${held[@]}" "$program" --data-dir "$data" --size 270x480 \
    2>"$folder/log" &
  game=$!
  until [ "$(grep -cs InitializationCompleted "$data/outbox/bytebrew.jsonl")" -gt "$before" ]; do
    [ $SECONDS -lt 500 ] && running "$game" && sleep 0.2 || fail "the game did not start"
  done
  chmod a-w "$data"
  kill -TERM "$game"
  box_shows "$true_colour" "Deephaul cannot go on"
  for process in $box; do
    for descriptor in /proc/"$process"/fd/*; do
      target=$(readlink "$descriptor")
      [[ $target == "$data"* ]] && fail "the box holds $target"
    done
  done
  ends_with_box "$signal" $([ "$signal" = KILL ] && echo 137 || echo 1)
  chmod u+w "$data"
  "$playtest" --data-dir "$data" "$folder/short.play" >/dev/null 2>"$folder/log" ||
    fail "the start after a game ended by SIG$signal with its box was refused"
done
echo "the desktop's box ends with its game: passed"
