#!/usr/bin/env bash
# Plays the game through the test interface and takes the README's pictures.
# Needs a build (./play.sh or ./test.sh made one); runs with no display.
#   scripts/screenshots.sh [OUT_DIR] [BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-docs/screenshots}")"
bin="${2:-}"
if [ -z "$bin" ]; then
  for b in build/release/breachline build/test/breachline; do [ -x "$b" ] && bin="$b" && break; done
fi
[ -x "$bin" ] || { echo "screenshots: no built game found (run ./play.sh or ./test.sh first)" >&2; exit 2; }
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
clock=1798027200  # 2026-12-23 12:00, local
for script in scripts/screenshots/*.txt; do
  name="$(basename "$script" .txt)"
  # A run's script may say how long the player was away before it.
  away="$(sed -n 's/^# away \([0-9]*\).*/\1/p' "$script")"
  clock=$((clock + ${away:-0}))
  sed "s|\${OUT}|$out|g" "$script" > "$data/$name.txt"
  "$bin" --data-dir "$data/game" --start-time "$clock" --script "$data/$name.txt"
  clock=$((clock + 30))  # between runs: too short to earn offline
done
ls "$out"
