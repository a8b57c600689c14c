#!/usr/bin/env bash
# Starts the game twice on one data folder, as real processes. The second start, on any spelling of
# the folder, after its lock file was deleted or replaced, or on another folder whose save is a link to
# the first one's, is refused with one line that names the folder, exits non-zero and writes nothing; a
# game on another folder runs as usual; and the folder is free again once the first game has ended, also
# when it was killed. A lock file that is no file stops the start at once, naming it, and another
# program that holds a lock on it is named.
# Usage: one_game_test.sh PLAYTEST DEEPHAUL
set -uo pipefail
playtest=$1
program=$2
source "$(dirname "$0")/../support/shell/real_game.sh"
shown+=("$folder/held")
data=$folder/saves

# Starts a game on the folder that plays on while this script holds its standard input open, and
# gives it the commands. It returns once the game has run them and waits for more.
hold() {
  play_scripted "$1"$'\ntree' "$folder/held"
  await_line '[0-9]+x[0-9]+\]' "$folder/held" "the first game did not start"
}

# Every file of the data folder, with its contents and its time of change.
state() { find "$data" -type f -printf '%p %T@ %s\n' -exec md5sum {} \; | sort; }

# The line must say why: by default that the game runs on the first folder; "why" may say otherwise.
refused() {
  local before
  before=$(state)
  timeout 120 "$@" 2>"$folder/log" >/dev/null </dev/null && fail "a second start ran: $*"
  [ "$(wc -l <"$folder/log")" = 1 ] || fail "not one line for: $*"
  grep -q "${why:-already running on the .*saves}" "$folder/log" || fail "the line does not say why: $*"
  [ "$(state)" = "$before" ] || fail "a refused start wrote to the data folder: $*"
}

printf 'wait 1\n' >"$folder/short.play"

# A new player accepts, and the restart saves.
hold $'until Accept\ntap Accept\nwait 2\nrestart\nwait 2'
[ -n "$(sqlite3 "$data/gameDB" 'select 1 from DatabaseItem')" ] || fail "the first game saved nothing"
refused "$playtest" --data-dir "$data" "$folder/short.play"
refused "$playtest" --data-dir "$folder/./saves/" "$folder/short.play"
ln -s saves "$folder/linked-saves"
refused "$playtest" --data-dir "$folder/linked-saves" "$folder/short.play"
(cd "$folder" && refused "$playtest" --data-dir saves "$folder/short.play") || exit 1
refused "$program" --data-dir "$data"
rm "$data/game.lock"
refused "$playtest" --data-dir "$data" "$folder/short.play"
echo other >"$folder/new-lock"
mv "$folder/new-lock" "$data/game.lock"
refused "$program" --data-dir "$data"
mkdir "$folder/twin"
ln -s "$data/gameDB" "$folder/twin/gameDB"
refused "$playtest" --data-dir "$folder/twin" "$folder/short.play"
# Seen from the folder whose save the running game's save links to, or that shares its file.
mkdir "$folder/hard"
ln "$data/gameDB" "$folder/hard/gameDB"
why="saved game $folder/hard/gameDB from another data folder" refused "$program" --data-dir "$folder/hard"
"$playtest" --data-dir "$folder/other" "$folder/short.play" >/dev/null 2>"$folder/log" ||
  fail "a game on another folder did not run beside the first"

# Ends the first game in order: the script has ended.
exec 3>&-
wait "$game" || fail "the first game did not end in order"
game=
"$playtest" --data-dir "$data" "$folder/short.play" >/dev/null 2>"$folder/log" || fail "the folder stayed taken"

hold 'wait 2'
kill -KILL "$game"
wait "$game" 2>/dev/null
game=
exec 3>&-
"$playtest" --data-dir "$data" "$folder/short.play" >/dev/null 2>"$folder/log" ||
  fail "a killed game left the folder taken"

# A program that is no game, flock(1) here, that holds game.lock is named, not taken for a game.
flock -x "$data/game.lock" sleep 20 &
holder=$!
for _ in $(seq 100); do
  grep -q "FLOCK .* $holder " /proc/locks && break
  sleep 0.1
done
why="Cannot use the data folder $data: another program, flock (process $holder), holds a lock on game.lock" \
  refused "$program" --data-dir "$data"
pkill -P "$holder"
kill "$holder"
wait "$holder" 2>/dev/null

rm "$data/game.lock"
for kind in folder pipe; do
  case $kind in
    folder) mkdir "$data/game.lock" ;;
    pipe) mkfifo "$data/game.lock" ;;
  esac
  timeout 20 "$program" --data-dir "$data" 2>"$folder/log" >/dev/null </dev/null
  [ $? = 1 ] || fail "a lock file that is a $kind did not stop the start at once"
  [ "$(wc -l <"$folder/log")" = 1 ] && grep -q "game.lock: it is a .*$kind" "$folder/log" ||
    fail "a lock file that is a $kind is not named in one line"
  rm -r "$data/game.lock"
done
echo "one game per data folder: passed"
