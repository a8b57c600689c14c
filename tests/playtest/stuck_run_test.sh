#!/usr/bin/env bash
# A run that cannot be played, whose hero never leaves the pod, ends the monkey in a short while with a
# line that names what took too long, where it would otherwise try to go home for hours.
# Usage: stuck_run_test.sh PLAYTEST ASSETS
set -uo pipefail
playtest=$1
source "$(dirname "$0")/../support/shell/real_game.sh"

cp -rL "$2" "$folder/assets"
# A hero so slow that it never gets out of the pod: one with no speed at all is refused at the start.
python3 - "$folder/assets/Data/Units.json" <<'PY'
import json, sys
units = json.load(open(sys.argv[1]))
units["hero_1"]["HeroConfig"]["baseStats"]["MOVEMENT_SPEED"] = 1e-6
json.dump(units, open(sys.argv[1], "w"))
PY

printf 'until Accept\ntap Accept\nuntil InGamePanel\nmonkey 40\n' |
  timeout 300 "$playtest" --data-dir "$folder/saves" --assets "$folder/assets" - >"$folder/log" 2>&1
status=$?
[ $status != 0 ] && [ $status != 124 ] && grep -q "took more than 300 seconds of play" "$folder/log" ||
  fail "the monkey ended with status $status"
