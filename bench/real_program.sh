#!/usr/bin/env bash
# Measures the real program at 540x960 on the display that xvfb-run gives it, for a returning player
# whose current mine is the last: launch to InitializationCompleted, resident memory on the home screen
# and in a run, the CPU time spent while the window is hidden, and while it is shown but left alone:
# on the home screen at 540x960 and 1080x1920, and in a run at 540x960. Prints "name value" lines.
# Usage: real_program.sh PROGRAM PLAYTEST
set -uo pipefail
program=$(realpath "$1")
playtest=$(realpath "$2")
folder=$(mktemp -d)
game=
trap '[ -z "$game" ] || kill -KILL "$game" 2>/dev/null; rm -rf "$folder"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 XDG_DATA_HOME=$folder
cd "$folder" || exit 1
launches=5

printf 'skiptutorial\nuntil Accept\ntap Accept\nwait 3\n' | "$playtest" --data-dir deephaul - >/dev/null 2>&1 || exit 1
sqlite3 deephaul/gameDB "insert or replace into DatabaseItem values ('tutorial',
  '{\"data\":{\"completedFlows\":[\"introduction\",\"order_complete\"],\"completedSteps\":[\"introduction_1\"]}}', '2025-03-10 12:00:00', 1);
  update DatabaseItem set Data = json_set(Data, '$.dungeonsInfo[0].CurrentDungeon.id', 'dungeon_12') where Key = 'meta_data'"

# A second copy of the player for the home screen at another size, since a run that is left resumes at the next launch.
mkdir home && cp -r deephaul home/
starts() { grep -cs InitializationCompleted deephaul/outbox/bytebrew.jsonl; }
kib() { awk -v name="$1:" '$1 == name { print $2 }' "/proc/$game/status"; }
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
# The share of one core that the game takes over some seconds. The home screen is measured over one
# whole loop of its backdrop's animation (12 s), so that the figure does not hang on which part of the
# loop the window happens to catch: the glints come and go, the cloud and the moon ease in and out.
home_loop_s=12
cpu_percent() {
  local before
  before=$(ticks)
  sleep "$1"
  awk -v ticks=$(($(ticks) - before)) -v hz="$(getconf CLK_TCK)" -v seconds="$1" \
    'BEGIN { printf "%.1f", ticks * 100 / hz / seconds }'
}

best=
for ((launch = 1; launch <= launches; ++launch)); do
  before=$(starts)
  start=$(date +%s%N)
  "$program" --size 540x960 2>>log &
  game=$!
  until [ "$(starts)" -gt "$before" ]; do
    sleep 0.005
    kill -0 "$game" 2>/dev/null || exit 1
  done
  seconds=$(awk -v start="$start" -v end="$(date +%s%N)" 'BEGIN { printf "%.3f", (end - start) / 1e9 }')
  echo "launch_s $seconds"
  if ((launch < launches)); then
    kill -TERM "$game"
    wait "$game"
  fi
done

window=$(xdotool search --onlyvisible --name '^Deephaul$' | head -1)
sleep 3
echo "home_rss_mb $(($(kib VmRSS) / 1024))"
echo "home_idle_cpu_540x960_percent $(cpu_percent "$home_loop_s")"
xdotool mousemove --window "$window" 270 792 click 1
sleep 20
# A tap that missed Play would measure the home screen twice.
grep -q '"name":"mine_start".*"mine_id":"dungeon_12"' deephaul/outbox/bytebrew.jsonl || { echo "the tap on Play started no run in the last mine" >&2; exit 1; }
echo "run_rss_mb $(($(kib VmRSS) / 1024))"
echo "peak_rss_mb $(($(kib VmHWM) / 1024))"
# Enemies find a hero left alone some 15 to 25 seconds into the run, and a fight shakes the camera, which
# repaints the whole screen every frame for a few seconds. Over a few seconds the figure would hang on
# whether the fight falls into them; over 20 s a fight counts for what it is in a run left alone.
run_idle_s=20
echo "run_idle_cpu_540x960_percent $(cpu_percent "$run_idle_s")"

xdotool windowunmap "$window"
sleep 1
before=$(ticks)
sleep 5
echo "hidden_cpu_percent $(awk -v ticks=$(($(ticks) - before)) -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", ticks * 100 / hz / 5 }')"
xdotool windowmap "$window"
kill -TERM "$game"
wait "$game"
game=

XDG_DATA_HOME=$folder/home "$program" --size 1080x1920 2>>log &
game=$!
until grep -qs InitializationCompleted home/deephaul/outbox/bytebrew.jsonl; do
  sleep 0.05
  kill -0 "$game" 2>/dev/null || exit 1
done
sleep 3
echo "home_idle_cpu_1080x1920_percent $(cpu_percent "$home_loop_s")"
kill -TERM "$game"
wait "$game"
game=
