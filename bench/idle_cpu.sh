#!/usr/bin/env bash
# The CPU the windowed game takes while left alone: starts a player's run of
# the window (real clocks, --skip-intro) under SDL's offscreen video driver,
# lets it settle for two seconds, then reads its user + system time from
# /proc over SECONDS more and prints it as a share of one core. The game is
# then asked to quit (SIGTERM), which saves as closing the window does.
#
#   bench/idle_cpu.sh [DATA_DIR] [SECONDS]
#
# DATA_DIR: the save to start from (default: a new game in a temporary
# folder). SECONDS: default 10. BREACHLINE: the binary (default
# build/test/breachline). SDL_RENDER_DRIVER=software (the default here) draws with
# SDL's software renderer into plain memory; set SDL_RENDER_DRIVER= (empty)
# for SDL's own choice.
set -euo pipefail

binary=${BREACHLINE:-build/test/breachline}
seconds=${2:-10}
settle=2
if [[ $# -ge 1 && -n $1 ]]; then
    data=$1
else
    data=$(mktemp -d)
    trap 'rm -rf "$data"' EXIT
fi
[[ -x $binary ]] || { echo "idle_cpu.sh: no game binary at $binary (set BREACHLINE)" >&2; exit 2; }

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER-software}
[[ $SDL_RENDER_DRIVER == software ]] && export SDL_FRAMEBUFFER_ACCELERATION=0

"$binary" --skip-intro --data-dir "$data" >/dev/null 2>&1 &
pid=$!
ticks() {  # utime + stime, fields 14 and 15 after the command name
    local stat
    stat=$(cat "/proc/$pid/stat") || { echo "idle_cpu.sh: the game ended early" >&2; exit 1; }
    stat=${stat##*) }
    read -r -a f <<<"$stat"
    echo $((f[11] + f[12]))
}
sleep "$settle"
before=$(ticks)
sleep "$seconds"
after=$(ticks)
kill -TERM "$pid"
wait "$pid" || true
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%.1f %% of one core over %s s (%s ticks at %s Hz)\n", 100 * t / hz / s, s, t, hz }'
