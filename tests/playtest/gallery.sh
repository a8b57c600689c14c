#!/usr/bin/env bash
# Writes a screenshot of every page, panel and popup into FOLDER/<size>/.
set -euo pipefail

if (($# < 2)); then
  echo "usage: $0 PLAYTEST FOLDER [WxH...]" >&2
  exit 2
fi
playtest=$(realpath "$1")
script=$(realpath "$(dirname "$0")/gallery.script")
folder=$2
shift 2
(($#)) || set -- 540x960 540x1200 1080x1920

for size in "$@"; do
  mkdir -p "$folder/$size"
  (cd "$folder/$size" && "$playtest" --size "$size" "$script")
done
