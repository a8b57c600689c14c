#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of play and of saving, and checks that each next start
# loads, with exactly what the last completed save holds. Gold serves as the marker: only this script
# changes it, to the next number before each save, and the game prints it once that save is done.
# Usage: kill_test.sh PLAYTEST KILLS [SEED]
set -uo pipefail
playtest=$1
kills=$2
RANDOM=${3:-1}
source "$(dirname "$0")/../support/shell/real_game.sh"
data=$folder/saves
mkdir "$data"

kill=0
fail() {
  echo "FAILED after $kill kills: $*"
  tail -n 20 "$folder/out" "$folder/log"
  exit 1
}

is_consent_saved() {
  [ -f "$data/gameDB" ] && [ -n "$(sqlite3 "$data/gameDB" "select 1 from DatabaseItem where Key = 'core_persistence'
    and json_extract(Data, '$.is_accepted') = 'true'")" ]
}

keys=(Left Right Up Down Space W A S D)

# One start: the gold that loaded, then markers saved between moments of play.
play_script() {
  is_consent_saved || printf 'until Accept\ntap Accept\n'
  printf 'wait 2\namount gold\n'
  for marker in $(seq "$1" $(($1 + 3000))); do
    printf 'set gold %d\n' "$marker"
    case $((RANDOM % 4)) in
      0) printf 'wait %d.%d\n' $((RANDOM % 2)) $((RANDOM % 10)) ;;
      1) printf 'drag %d %d %d %d 0.%d\n' $((RANDOM % 540)) $((RANDOM % 960)) $((RANDOM % 540)) $((RANDOM % 960)) $((RANDOM % 9 + 1)) ;;
      2) printf 'key %s\n' "${keys[RANDOM % ${#keys[@]}]}" ;;
      3) printf 'background %d\n' $((RANDOM % 4000)) ;;
    esac
    printf 'background 0.5\namount gold\n'
  done
}

confirmed=0
while ((kill < kills)); do
  play_script $((confirmed + 1)) >"$folder/script"
  before=$(saved_gold)
  "$playtest" --data-dir "$data" --seed "$RANDOM" "$folder/script" >"$folder/out" 2>"$folder/log" &
  game=$!
  sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
  sleep $((RANDOM % 4))
  kill -KILL "$game" 2>/dev/null
  wait "$game" 2>/dev/null
  status=$?
  game=
  [ $status = 137 ] || fail "the game ended by itself with status $status"
  ((++kill))
  grep -q '^Exception' "$folder/log" && fail "the game logged an exception"

  golds=($(sed -n 's/^gold //p' "$folder/out"))
  ((${#golds[@]})) || continue
  # A save can complete just before the kill, without its line.
  loaded=${golds[0]}
  [ "$loaded" = "${before:-0}" ] || fail "the start loaded $loaded gold, and the save held ${before:-none}"
  ((loaded == confirmed || loaded == confirmed + 1)) ||
    fail "the start loaded $loaded gold, after the save of $confirmed was reported complete"
  confirmed=${golds[-1]}
  [ "$(saved_gold)" -ge "$confirmed" ] || fail "the save lost gold $confirmed"
done

# And an orderly end after the last kill.
printf 'wait 2\namount gold\n' >"$folder/script"
"$playtest" --data-dir "$data" "$folder/script" >"$folder/out" 2>"$folder/log" || fail "the last start failed"
loaded=$(sed -n 's/^gold //p' "$folder/out")
((loaded == confirmed || loaded == confirmed + 1)) || fail "the last start loaded $loaded gold after $confirmed"
echo "$kills kills, each next start loaded the last completed save (gold $loaded)"
