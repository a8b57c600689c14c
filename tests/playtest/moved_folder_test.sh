#!/usr/bin/env bash
# Moves or renames the data folder while the real game plays on it, as a player may in a file manager.
# The save is whole under the folder's new name, so what was played since the last save is saved
# there: the quit ends with status 0, a warning names the folder's new path, and no new folder is
# made at the old one. A save file deleted in play is still told as lost, with a non-zero exit.
# Usage: moved_folder_test.sh PLAYTEST DEEPHAUL
set -uo pipefail
playtest=$1
program=$2
source "$(dirname "$0")/../support/shell/real_game.sh"
shown+=("$folder/out")
data=$folder/saves

# Starts the tool on the folder, sets the gold to the marker and returns once the game waits for more
# commands; closing descriptor 3 then ends the script, which quits and saves.
play_until_set() {
  play_scripted "$(printf 'wait 2\nset gold %d\namount gold' "$1")" "$folder/out" "$folder/log"
  await_line "^gold $1" "$folder/out" "the game did not set the gold"
}

ends_with() {
  exec 3>&-
  wait "$game"
  local status=$?
  game=
  [ "$status" = "$1" ] || fail "the game ended with status $status, not $1"
}

printf 'until Accept\ntap Accept\nwait 2\n' >"$folder/first.play"
"$playtest" --data-dir "$data" "$folder/first.play" >/dev/null 2>"$folder/log" || fail "the first game did not run"

# Renamed in play: the quit saves under the new name.
play_until_set 201
mv "$data" "$folder/renamed"
ends_with 0
[ "$(saved_gold "$folder/renamed")" = 201 ] || fail "what was played is not in the renamed folder"
[ -e "$data" ] && fail "a folder was made again at the old path: $(ls -A "$data")"
grep -q "The data folder $data was moved or renamed while the game ran: it is now $folder/renamed, and the game \
saves there" "$folder/log" || fail "the move is not said"
grep -q "Error" "$folder/log" && fail "an error was logged: $(grep Error "$folder/log")"

# Moved into another folder, and a new one made at the old path meanwhile: that one is left alone.
mv "$folder/renamed" "$data"
play_until_set 202
mkdir "$folder/elsewhere"
mv "$data" "$folder/elsewhere/"
mkdir "$data"
ends_with 0
[ "$(saved_gold "$folder/elsewhere/saves")" = 202 ] || fail "what was played is not in the moved folder"
[ -z "$(ls -A "$data")" ] || fail "the new folder at the old path was written: $(ls -A "$data")"
rmdir "$data"
mv "$folder/elsewhere/saves" "$data"

# The real program, ended by a signal as a desktop ends it, saves in the renamed folder too.
before=$(sqlite3 "$data/gameDB" "select Version from DatabaseItem where Key = 'app_version'")
starts() { grep -cs InitializationCompleted "$data/outbox/bytebrew.jsonl"; }
started=$(starts)
"$program" --data-dir "$data" >/dev/null 2>"$folder/log" </dev/null &
game=$!
for _ in $(seq 600); do
  [ "$(starts)" -gt "$started" ] && break
  sleep 0.1
done
[ "$(starts)" -gt "$started" ] || fail "the program did not start"
mv "$data" "$folder/renamed"
kill -TERM "$game"
ends_with 0
after=$(sqlite3 "$folder/renamed/gameDB" "select Version from DatabaseItem where Key = 'app_version'")
[ "$after" -gt "$before" ] || fail "the program's quit did not save in the renamed folder"
mv "$folder/renamed" "$data"

# A save file deleted in play is lost, and that is said.
play_until_set 203
rm "$data/gameDB"
ends_with 1
grep -q "Cannot save the game to .*gameDB: the file was deleted or replaced while the game ran" "$folder/log" ||
  fail "a deleted save is not told"
echo "a data folder moved in play: passed"
