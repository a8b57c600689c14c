#!/usr/bin/env bash
# Starts the real program on the display given by xvfb-run, and plays it with the pointer and the keys.
# Usage: window_test.sh PROGRAM PLAYTEST
set -uo pipefail
program=$1
playtest=$2
source "$(dirname "$0")/../support/shell/real_game.sh"
# On the display given, where a start with no display is refused.
unset SDL_VIDEODRIVER
cd "$folder" || exit

# Under CI, which keeps the desktop's message box away: stderr is a file here, and nobody would close it.
refuses() {
  CI=1 timeout 60 "$@" 2>log && fail "accepted: $*"
  [ "$(wc -l <log)" = 1 ] && grep -q '^deephaul: ' log || fail "no single clear line for: $*"
}

"$program" --help 2>log | grep -q -e --data-dir || fail "--help"
"$program" --version 2>log | grep -q '^Deephaul [0-9]' || fail "--version"
refuses "$program" --sideways
for size in 540 0x960 9000x960; do
  refuses "$program" --size $size
  grep -q '16 to 8192' log || fail "--size $size did not say which sizes there are"
done
for tool in "$program" "$playtest"; do
  "$tool" --help | grep -e --size | grep -q '16 to 8192' || fail "$tool --help does not say which sizes there are"
done
"$playtest" --size 20000x960 - </dev/null 2>log && fail "playtest took any size"
grep -q '16 to 8192' log || fail "playtest did not say which sizes there are"
# The program copied without what the build puts beside it: without its font there would be no text.
# A refused start writes nothing, not even the data folder.
mkdir alone && cp "$program" alone/ && ln -s "$(dirname "$program")/assets" alone/assets
refuses alone/deephaul --data-dir saves
grep -q 'font .*built-assets/Fonts/Main.otf is missing' log || fail "the missing font was not named"
[ -e saves ] && fail "a start refused for its font wrote the data folder"
mkdir bare && cp "$program" bare/
refuses bare/deephaul --data-dir saves
grep -q 'asset folder .*bare/assets$' log || fail "the missing asset folder was not named"
[ -e saves ] && fail "a start refused for its assets wrote the data folder"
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

# How many starts have completed on this data.
starts() { grep -cs InitializationCompleted deephaul/outbox/bytebrew.jsonl; }

# Takes the running game's window away with an xdotool COMMAND: the game saves first, says WHY in one
# line and ends with status 1.
saves_when_taken() {
  local command=$1 what=$2 why=$3 lastSaved status
  lastSaved=$(sqlite3 deephaul/gameDB "select max(Date) from DatabaseItem" 2>/dev/null)
  sleep 1.5
  xdotool "$command" "$window"
  wait "$game"
  status=$?
  game=
  [ "$status" = 1 ] || fail "$what ended the game with status $status"
  grep -q "^deephaul: $why; the game was saved first\$" log || fail "$what was not told: $(tail -3 log)"
  [[ "$(sqlite3 deephaul/gameDB "select max(Date) from DatabaseItem")" > "$lastSaved" ]] || fail "$what left no save"
}

# Starts the game in a window of its own (`window`) and waits, until the test's `deadline`th second at most,
# for it to have started `count` times in all, pressing Accept on the consent screen when `accepting` is given.
start_in_window() {
  local count=$1 deadline=$2 accepting=${3:-}
  XDG_DATA_HOME=$folder SDL_VIDEODRIVER=x11 "$program" --size 270x480 2>log &
  game=$!
  window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Deephaul$') || fail "no window opened"
  until [ "$(starts)" = "$count" ]; do
    [ $SECONDS -lt "$deadline" ] || fail "the game did not start ($count starts expected)"
    if [ -n "$accepting" ]; then
      xdotool mousemove --window "$window" 135 324 click 1 sleep 0.3 || fail "Accept could not be pressed"
    else
      sleep 0.3
    fi
  done
}

# A window manager may let the window grow beyond any size the game paints; the display server may go away.
rm -rf deephaul
start_in_window 1 500 accepting
# However often it happens, once a run.
for attempt in 1 2 3; do
  xdotool windowsize "$window" 30000 30000
  sleep 0.7
done
# The game puts it back in its next frame, which a busy machine may be slow to come to.
until xdotool getwindowgeometry "$window" | grep -q 'Geometry: 8192x8192'; do
  [ $SECONDS -lt 540 ] && sleep 0.3 || fail "the window stayed larger than 8192 a side"
done
[ "$(grep -c 'larger than the game paints' log)" = 1 ] || fail "a huge window was not told in one line"
grep -q 'Out of memory' log && fail "a huge window ran out of memory"
xdotool windowsize "$window" 270 480
saves_when_taken windowkill "a lost display" 'The connection to the display was lost'

# Another program may destroy the window: the display then refuses the game's next request.
start_in_window 2 550
saves_when_taken windowclose "a destroyed window" 'The display refused a request of the game (.*)'

# A first start: Accept, then the tutorial's first step, a drag across the window.
rm -rf deephaul
start_in_window 1 600 accepting
# A second start on the same folder, with a display too, is refused while this game runs.
CI=1 XDG_DATA_HOME=$folder SDL_VIDEODRIVER=x11 timeout 60 "$program" --size 270x480 2>second &&
  fail "a second start ran beside the first"
[ "$(wc -l <second)" = 1 ] && grep -q "^deephaul: .* already running on the data folder $folder/deephaul" second ||
  fail "the second start did not say why in one line: $(cat second)"
# Waits for the desktop's message box of that TITLE, shown by the process PID, and presses its OK, or the
# button that stands so many pixels right of the middle.
close_box() {
  local title=$1 pid=$2 offset=${3:-0} box= candidate width height
  until [ -n "$box" ]; do
    # The box's title is its own property, which a search by name does not read.
    for candidate in $(xdotool search --classname '' 2>/dev/null); do
      [ "$(xdotool getwindowname "$candidate" 2>/dev/null)" = "$title" ] && box=$candidate
    done
    [ -n "$box" ] || { [ $SECONDS -lt 700 ] && kill -0 "$pid" && sleep 0.3; } || fail "no message box \"$title\" showed"
  done
  read -r width height < <(xdotool getwindowgeometry --shell "$box" | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -s -d ' ')
  # Its one button, OK, stands in the middle of the lower part; two stand either side of it.
  xdotool mousemove --window "$box" $((width / 2 + offset)) $((height * 72 / 100)) click 1
}
try_again=-45

# Started as from a file manager, with no terminal, it shows that line in the desktop's message box too.
env -u CI XDG_DATA_HOME=$folder SDL_VIDEODRIVER=x11 "$program" --size 270x480 2>second &
refused=$!
close_box "Deephaul cannot start" "$refused"
wait "$refused"
status=$?
[ $status = 1 ] && grep -q "already running on the data folder" second ||
  fail "the second start with a message box ended with status $status: $(cat second)"
sleep 2
xdotool mousemove --window "$window" 135 350 mousedown 1
for y in 360 370 380 390 400 410 420; do xdotool mousemove --window "$window" 135 $y sleep 0.1; done
sleep 1
xdotool mouseup 1
sleep 1
kill -TERM "$game"
wait "$game"
game=
grep -q '^Exception' log && fail "the game logged an exception on a first start"
grep -q introduction_1 deephaul/gameDB || fail "the drag did not complete the tutorial's first step"

# The same player, as if past the tutorial, renames themself with the keyboard.
sqlite3 deephaul/gameDB "insert or replace into DatabaseItem values ('tutorial',
  '{\"data\":{\"completedFlows\":[\"introduction\",\"order_complete\"],\"completedSteps\":[\"introduction_1\"]}}', '2025-03-10 12:00:00', 1)"
start_in_window 2 700
sleep 3
xdotool mousemove --window "$window" 225 456 click 1 sleep 1.5
xdotool mousemove --window "$window" 135 187 click 1 sleep 0.5
xdotool windowfocus --sync "$window" type --delay 50 Hewer
xdotool key --window "$window" Return
sleep 1
kill -TERM "$game"
wait "$game"
game=
grep -q '^Exception' log && fail "the game logged an exception while renaming"
grep -q 'Hewer"' deephaul/gameDB || fail "the typed name was not saved"
cp deephaul/gameDB played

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

# A data folder made read-only in play fails the save at the quit, and can hold no notice then either:
# the desktop's box tells the failure, not a refused start, beside Try again, which fails as long as the
# folder stays read-only and saves once it can be written again. Root passes every permission check, so as
# root the game runs without that override.
held=()
((EUID)) || held=(setpriv --bounding-set=-dac_override,-dac_read_search,-fowner)
if ((EUID)) || command -v setpriv >/dev/null; then
  cp played deephaul/gameDB
  env -u CI SDL_VIDEODRIVER=x11 "${held[@]}" "$program" --data-dir deephaul --size 270x480 2>log &
  game=$!
  before=$(grep -cs InitializationCompleted deephaul/outbox/bytebrew.jsonl)
  until [ "$(grep -cs InitializationCompleted deephaul/outbox/bytebrew.jsonl)" -gt "$before" ]; do
    [ $SECONDS -lt 750 ] && kill -0 "$game" && sleep 0.3 || fail "the game did not start on a working save"
  done
  saved=$(sqlite3 deephaul/gameDB "select Version from DatabaseItem where Key = 'meta_data'")
  chmod a-w deephaul
  kill -TERM "$game"
  # Try again while the folder is still read-only: the box comes back, and says why.
  close_box "Deephaul cannot go on" "$game" $try_again
  sleep 2
  kill -0 "$game" || fail "a try that failed in a read-only folder ended the game"
  chmod u+w deephaul
  close_box "Deephaul cannot go on" "$game" $try_again
  wait "$game"
  status=$?
  game=
  [ $status = 0 ] && grep -q "Cannot save the game to deephaul/gameDB: its folder can no longer be written" log ||
    fail "a save that failed in a read-only folder and was tried again ended with status $status: $(cat log)"
  [ "$(grep -c 'Cannot open the saved game deephaul/gameDB: its journal' log)" = 1 ] ||
    fail "the try in a read-only folder was not told: $(cat log)"
  [ "$(sqlite3 deephaul/gameDB "select Version from DatabaseItem where Key = 'meta_data'")" -gt "$saved" ] ||
    fail "the try that worked left no save"
fi
