#!/usr/bin/env bash
# Starts and ends the real game while another program holds its save file, as a database browser in a
# transaction does, and under a file size limit. A start waits a moment for the file, and then stops
# with one line that says it is in use; the save at the end waits some seconds for it, and one that
# still fails is told in one line naming the file, with a non-zero exit, as is a write past the limit.
# Usage: busy_save_test.sh PLAYTEST DEEPHAUL
set -uo pipefail
playtest=$1
program=$2
source "$(dirname "$0")/../support/shell/real_game.sh"
data=$folder/saves

# Holds the save file in a transaction of another program for so many seconds, in the background,
# and returns once it holds it; the game may hold it for a moment itself when the first try comes.
# The holder must not keep the game's script open.
hold_save() {
  local kind=$1 seconds=$2
  for _ in $(seq 50); do
    rm -f "$folder/holding"
    { printf '.bail on\n%s;\n.output %s\nselect count(*) from DatabaseItem;\n' "$kind" "$folder/holding"
      sleep "$seconds"
      printf 'commit;\n'; } 3>&- | sqlite3 "$data/gameDB" >/dev/null 2>&1 3>&- &
    holder=$!
    while kill -0 "$holder" 2>/dev/null; do
      [ -s "$folder/holding" ] && return
      sleep 0.05
    done
  done
  fail "the other program did not take the save file"
}

# Plays until the game waits for more commands, sets the gold to the marker, and lets the script end
# (which quits and saves) once the other program holds the file for so many seconds.
quit_while_held() {
  local marker=$1 seconds=$2
  play_scripted "$(printf 'wait 2\nset gold %d\namount gold' "$marker")" "$folder/out" "$folder/log"
  await_line "^gold $marker" "$folder/out" "the game did not set the gold"
  hold_save begin "$seconds"
  exec 3>&-
  wait "$game"
  status=$?
  game=
}

printf 'until Accept\ntap Accept\nwait 2\n' >"$folder/first.play"
printf 'wait 1\n' >"$folder/short.play"
"$playtest" --data-dir "$data" "$folder/first.play" >/dev/null 2>"$folder/log" || fail "the first game did not run"

# Read for two seconds while the game quits: the save waits, and keeps the marker.
quit_while_held 101 2
[ "$status" = 0 ] || fail "a quit that waited for a reader failed"
[ "$(saved_gold)" = 101 ] || fail "the save at the quit was lost: $(saved_gold)"

# Read to the end: the program says it in one line that names the file and the reason, and exits
# non-zero.
starts() { grep -cs InitializationCompleted "$data/outbox/bytebrew.jsonl"; }
# Returns once the game that was started in the background after so many starts has started.
wait_for_start() {
  for _ in $(seq 600); do
    [ "$(starts)" -gt "$1" ] && return
    sleep 0.1
  done
}
before=$(starts)
"$program" --data-dir "$data" >/dev/null 2>"$folder/log" </dev/null &
game=$!
wait_for_start "$before"
hold_save begin 8
lines=$(wc -l <"$folder/log")
kill -TERM "$game"
wait "$game"
status=$?
game=
[ "$status" != 0 ] || fail "a quit whose save failed ended as if it had saved"
tail -n +$((lines + 1)) "$folder/log" >"$folder/quit"
[ "$(grep -c . "$folder/quit")" = 1 ] &&
  grep -q "Cannot save the game to .*gameDB: the file is in use by another program" "$folder/quit" ||
  fail "a failed save at the quit is not told in one line: $(cat "$folder/quit")"
wait "$holder"
[ "$(saved_gold)" = 101 ] || fail "the save changed though it failed"

# Nobody reads the game's output any more, as after the pager that it was piped into was closed: the
# line that tells the failed save must not kill the game before it ends as above.
before=$(starts)
"$program" --data-dir "$data" >/dev/null 2> >(exec true) </dev/null &
game=$!
wait_for_start "$before"
hold_save begin 8
kill -TERM "$game"
wait "$game"
status=$?
game=
[ "$status" = 1 ] || fail "a game whose output nobody reads ended with status $status at a failed save"
wait "$holder"

# A start waits for a writer that is done soon, and is refused in one line by one that holds on.
hold_save 'begin immediate' 1
"$playtest" --data-dir "$data" "$folder/short.play" >/dev/null 2>"$folder/log" || fail "a start did not wait for a writer"
hold_save 'begin immediate' 8
before=$(md5sum "$data/gameDB")
timeout 60 "$program" --data-dir "$data" >/dev/null 2>"$folder/log" </dev/null && fail "a start on a file in use ran"
[ "$(wc -l <"$folder/log")" = 1 ] && grep -q "gameDB: the file is in use by another program" "$folder/log" ||
  fail "a start on a file in use is not told in one line"
[ "$(md5sum "$data/gameDB")" = "$before" ] || fail "a refused start wrote to the save"
wait "$holder"

# A file size limit makes writes fail, as a full disk does, and does not kill the game. The log goes
# through a pipe, which the limit does not reach.
sh -c 'ulimit -f 0 && exec "$@"' limited timeout 60 "$program" --data-dir "$data" 2>&1 >/dev/null </dev/null |
  cat >"$folder/log"
status=${PIPESTATUS[0]}
[ "$status" = 1 ] || fail "a file size limit ended the game with status $status"
grep -q "gameDB.*file size limit" "$folder/log" || fail "a file size limit is not told by the save file: $(cat "$folder/log")"
echo "a save file held by another program: passed"
