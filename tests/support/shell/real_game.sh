# Sourced by the tests that run the game or playtest as processes of their own. It gives them:
# - `folder`, a scratch folder, removed when the test ends, after the process that `game` names (if
#   any) is killed;
# - no sound card and no display, and CI set, which keeps the desktop's message box away; a test that
#   opens a window of its own sets those again;
# - `fail MESSAGE`, which ends the test with MESSAGE and the last lines of the files that `shown` names,
#   the game's log in the folder unless the test names others.
folder=$(mktemp -d)
game=
shown=("$folder/log")
trap '[ -z "$game" ] || kill -KILL "$game" 2>/dev/null; rm -rf "$folder"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy CI=1

fail() {
  echo "FAILED: $*"
  tail -n 20 "${shown[@]}" 2>/dev/null
  exit 1
}

# What the save of the folder, the test's `data` unless another is named, holds for gold; nothing before the
# first save.
saved_gold() {
  local save=${1:-$data}/gameDB
  [ -f "$save" ] || return 0
  sqlite3 "$save" "select cast(json_extract(value, '$.Currency.amount') as integer) from DatabaseItem,
    json_each(DatabaseItem.Data, '$.currencies') where DatabaseItem.Key = 'meta_data' and json_extract(value, '$.UniqueId.id') = 'gold'"
}

# Starts `playtest` on the test's `data` with the commands, as `game`, its output going to OUT and its log to LOG,
# or to OUT too when no LOG is named. The script goes on while descriptor 3 stays open, for more commands;
# closing it ends the script, which quits and saves.
play_scripted() {
  local commands=$1 out=$2 log=${3:-$2}
  rm -f "$folder/script"
  mkfifo "$folder/script"
  if [ "$log" = "$out" ]; then
    "$playtest" --data-dir "$data" - <"$folder/script" >"$out" 2>&1 &
  else
    "$playtest" --data-dir "$data" - <"$folder/script" >"$out" 2>"$log" &
  fi
  game=$!
  exec 3>"$folder/script"
  printf '%s\n' "$commands" >&3
}

# Returns once a line of the file matches the pattern; fails with the message should the game end first, or
# a minute pass.
await_line() {
  local pattern=$1 file=$2 what=$3
  for _ in $(seq 600); do
    grep -qsE -- "$pattern" "$file" && return
    kill -0 "$game" 2>/dev/null || fail "$what: the game ended by itself"
    sleep 0.1
  done
  fail "$what"
}
