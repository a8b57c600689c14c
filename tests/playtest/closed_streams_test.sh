#!/usr/bin/env bash
# Starts the game and playtest with their output and error closed, and with their input too, as some
# launchers and services start programs. Neither lets a file of the data folder take the place of a
# standard stream: game.lock stays empty, and gameDB whole, though both log all they can.
# Usage: closed_streams_test.sh PLAYTEST DEEPHAUL
set -uo pipefail
playtest=$1
program=$2
source "$(dirname "$0")/../support/shell/real_game.sh"
data=$folder/saves

# Runs the command with the standard streams of the list closed, in place of this shell.
closed() {
  local streams=$1
  shift
  case $streams in
    "1 2") exec "$@" >&- 2>&- ;;
    "0 1 2") exec "$@" <&- >&- 2>&- ;;
  esac
}

# How many starts have completed on the data folder.
starts() { grep -cs InitializationCompleted "$data/outbox/bytebrew.jsonl"; }

# The save is whole, and holds the player.
sound() {
  [ "$(sqlite3 "$data/gameDB" 'pragma integrity_check')" = ok ] &&
    [ -n "$(sqlite3 "$data/gameDB" "select 1 from DatabaseItem where Key = 'meta_data' and Data like '%playerLevel%'")" ]
}

printf 'until Accept\ntap Accept\nwait 1\n' >"$folder/accept.play"
"$playtest" --data-dir "$data" "$folder/accept.play" >/dev/null 2>"$folder/log" || fail "the first game did not run"
printf 'wait 2\namount gold\ntree\n' >"$folder/short.play"

for streams in "1 2" "0 1 2"; do
  : >"$data/game.lock"
  before=$(starts)
  closed "$streams" "$program" --data-dir "$data" --dev &
  game=$!
  until [ "$(starts)" -gt "$before" ]; do
    [ $SECONDS -lt 300 ] && kill -0 "$game" 2>/dev/null && sleep 0.2 ||
      fail "the game with $streams closed did not start"
  done
  for stream in 0 1 2; do
    target=$(readlink "/proc/$game/fd/$stream")
    [[ $target == "$data"* ]] && fail "with $streams closed, the game's stream $stream is $target"
  done
  sleep 2
  kill -TERM "$game"
  wait "$game"
  status=$?
  game=
  [ $status = 0 ] || fail "the game with $streams closed ended with status $status"
  [ -s "$data/game.lock" ] && fail "with $streams closed, the game wrote into game.lock: $(head -c 200 "$data/game.lock")"
  sound || fail "with $streams closed, the game left gameDB unsound"

  : >"$data/game.lock"
  (closed "$streams" "$playtest" --data-dir "$data" --verbose "$folder/short.play") ||
    fail "playtest with $streams closed failed"
  [ -s "$data/game.lock" ] && fail "with $streams closed, playtest wrote into game.lock: $(head -c 200 "$data/game.lock")"
  sound || fail "with $streams closed, playtest left gameDB unsound"
done
echo "closed standard streams: passed"
