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
