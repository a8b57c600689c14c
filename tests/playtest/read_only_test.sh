#!/usr/bin/env bash
# Starts the real game on data folders that it may read but not write. A save file or a folder that
# cannot be written stops the start with one line that names it, a non-zero exit and nothing written,
# since every save would fail; a lock file that cannot be written still holds the folder. A folder made
# read-only in play fails the save at the quit, which says so of the folder.
# Root passes every permission check, so as root the games run without that override.
# Usage: read_only_test.sh PLAYTEST DEEPHAUL
set -uo pipefail
playtest=$1
program=$2
source "$(dirname "$0")/../support/shell/real_game.sh"
data=$folder/saves
# What the test made unwritable must be writable again to be removed.
trap 'chmod -R u+w "$folder"; rm -rf "$folder"' EXIT

held=()
if [ "$(id -u)" = 0 ]; then
  if ! command -v setpriv >/dev/null; then
    echo "skipped: the tests run as root, and setpriv is missing to give up the permission override"
    exit 77
  fi
  held=(setpriv --bounding-set=-dac_override,-dac_read_search,-fowner)
fi

# The files under the paths, with their contents.
state() { find "$@" -type f -exec md5sum {} \; | sort; }

# The start fails with one line that holds the given piece, and leaves the files under the other
# arguments as they were.
refused() {
  local piece=$1 before
  shift
  before=$(state "$@")
  timeout 120 "${held[@]}" "$program" --data-dir "$data" 2>"$folder/log" >/dev/null </dev/null &&
    fail "the game started: $piece"
  [ "$(wc -l <"$folder/log")" = 1 ] || fail "not one line for: $piece"
  grep -qF -- "$piece" "$folder/log" || fail "the line does not say: $piece"
  [ "$(state "$@")" = "$before" ] || fail "a refused start wrote to $*"
}

printf 'wait 1\n' >"$folder/short.play"
"$playtest" --data-dir "$data" "$folder/short.play" >/dev/null 2>"$folder/log" || fail "the first game did not run"

chmod a-w "$data/gameDB"
refused "$data/gameDB: the file cannot be written" "$data/gameDB"
chmod u+w "$data/gameDB"

chmod a-w "$data"
refused "Cannot use the data folder $data: Permission denied" "$data"
chmod u+w "$data"

# A folder made read-only in play: the save at the quit cannot make its journal there, and says so of
# the folder, since the file itself can still be written.
mkfifo "$folder/script"
"${held[@]}" "$playtest" --data-dir "$data" - <"$folder/script" >"$folder/out" 2>"$folder/log" &
game=$!
exec 3>"$folder/script"
printf 'until Accept\ntap Accept\nwait 1\namount gold\n' >&3
for _ in $(seq 600); do
  grep -qs '^gold' "$folder/out" && break
  sleep 0.1
done
chmod a-w "$data"
exec 3>&-
wait "$game"
status=$?
game=
chmod u+w "$data"
[ "$status" != 0 ] || fail "a quit whose save failed in a read-only folder ended as if it had saved"
grep -q "Cannot save the game to $data/gameDB: its folder can no longer be written" "$folder/log" ||
  fail "a save in a read-only folder was not told by the folder: $(cat "$folder/log")"

chmod 0444 "$data/game.lock"
"${held[@]}" "$playtest" --data-dir "$data" "$folder/short.play" >/dev/null 2>"$folder/log" ||
  fail "a lock file that can only be read stopped the game"
echo "read-only data: passed"
