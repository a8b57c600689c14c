#!/usr/bin/env bash
# Starts the real game on data folders that it cannot use, and checks that each stops the start
# with one line that says the true cause, and exit status 1.
# Usage: data_folder_test.sh DEEPHAUL
set -uo pipefail
program=$1
source "$(dirname "$0")/../support/shell/real_game.sh"
cd "$folder" || exit 1

# Folders at paths too long for the save's journal, gameDB-journal, which the database counts in its
# limit of 512 bytes: one far too long that is not there yet, and one where only the save's file
# itself, at 505 bytes, would fit. Neither may be written to. At 504 bytes the game plays.
long=$folder/long
while [ ${#long} -lt 600 ]; do long=$long/$(printf 'x%.0s' $(seq 100)); done
# A folder whose save's path has so many bytes.
folder_for_save() {
  local path=$folder/$2
  while [ $((${#path} + 101 + 9)) -le "$1" ]; do path=$path/$(printf 'y%.0s' $(seq 100)); done
  echo "$path/$(printf 'z%.0s' $(seq $(($1 - 7 - ${#path} - 1))))"
}
# A folder whose name is longer than a name on the disk can be, below one that is not there yet.
long_name=$folder/made/$(printf 'n%.0s' $(seq 300))/save
edge=$(folder_for_save 505 edge)
fits=$(folder_for_save 504 fits)
mkdir -p "$edge" "$fits"
too_long="the path of the save's journal there, gameDB-journal, would be [0-9]+ bytes long, and a save's files can \
have paths of at most 512 bytes"
ln -s nowhere "$folder/dangling"
echo text >"$folder/file"
mkdir -p "$folder/save-folder/gameDB" "$folder/save-pipe"
mkfifo "$folder/save-pipe/gameDB"
[ "$(id -u)" = 0 ] && proc="no file can be made in it" || proc="Permission denied"

# Each case: what the line must say, then the command.
cases=(
  "HOME is not an absolute path \\(\"rel\"\\)|env -u XDG_DATA_HOME HOME=rel $program"
  "Cannot use the data folder $long: $too_long|$program --data-dir $long"
  "Cannot use the data folder $edge: .* would be 513 bytes long|$program --data-dir $edge"
  "Cannot use the data folder $long_name: the name of one of its folders is 300 bytes long, and a name there can \
be at most 255 bytes|$program --data-dir $long_name"
  "Cannot use the data folder $folder/dangling: it is a symbolic link to nothing|$program --data-dir $folder/dangling"
  "Cannot use the data folder $folder/file: it is a file, not a folder|$program --data-dir $folder/file"
  "Cannot use the data folder /proc: $proc|$program --data-dir /proc"
  "saved game $folder/save-folder/gameDB: it is a folder, not a file|$program --data-dir $folder/save-folder"
  "saved game $folder/save-pipe/gameDB: it is a named pipe, not a file|$program --data-dir $folder/save-pipe"
)
for case in "${cases[@]}"; do
  piece=${case%%|*}
  command=${case#*|}
  timeout 60 $command >/dev/null 2>"$folder/log" </dev/null
  status=$?
  [ "$status" = 1 ] || fail "exit status $status for: $command"
  [ "$(wc -l <"$folder/log")" = 1 ] || fail "not one line for: $command"
  grep -qE -- "$piece" "$folder/log" || fail "the line does not say \"$piece\" for: $command"
done

[ -e "$folder/long" ] && fail "a start refused for a long path made the folder"
[ -e "$folder/made" ] && fail "a start refused for a long name made the folders above it"
[ -z "$(ls -A "$edge")" ] || fail "a start refused for a long path wrote into the folder: $(ls -A "$edge")"
timeout --preserve-status -s TERM 5 "$program" --data-dir "$fits" >/dev/null 2>"$folder/log" </dev/null ||
  fail "the game did not play on a folder whose save's path is 504 bytes long"
[ -s "$fits/gameDB" ] || fail "no save was made on a folder whose save's path is 504 bytes long"

# A relative XDG_DATA_HOME beside an absolute HOME is passed over, and that is said. A file where the
# folder under HOME would be shows that HOME was taken.
mkdir -p "$folder/home/.local/share"
echo text >"$folder/home/.local/share/deephaul"
env XDG_DATA_HOME=rel HOME="$folder/home" timeout 60 "$program" >/dev/null 2>"$folder/log" </dev/null
grep -q "XDG_DATA_HOME is not an absolute path (\"rel\"), so it is not used" "$folder/log" ||
  fail "a relative XDG_DATA_HOME is not said"
grep -q "Cannot use the data folder $folder/home/.local/share/deephaul: it is a file" "$folder/log" ||
  fail "HOME was not taken in place of a relative XDG_DATA_HOME"
echo "data folders that cannot be used: passed"
