#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on, in build/sanitize) and runs every target for
# SECONDS each, one per core at a time. Exits non-zero when any target finds a fault; the
# input that caused it is kept in build/fuzz/findings/TARGET/ and the log in
# build/fuzz/logs/TARGET.log.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      (default 30 s; TARGET as in tests/fuzz, e.g. content)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
[ $# -gt 0 ] && shift
dir=build/sanitize
# Findings, logs and the grown corpus live apart from the build.
out=build/fuzz
scripts/sanitized_build.sh

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for bin in "$dir"/tests/fuzz/fuzz_*; do targets+=("${bin##*/fuzz_}"); done
fi

# The store file's seed is a save the game itself writes, made here rather
# than kept as a binary in the repo.
store_seed="$out/corpus/store_file/played-save"
if [ ! -e "$store_seed" ] && [ -x "$dir/breachline" ]; then
  mkdir -p "$out/corpus/store_file"
  seed_dir=$(mktemp -d)
  printf 'wait 1\ntap @buy\ntap @buy\nwait 1\n' >"$seed_dir/script"
  "$dir/breachline" --headless --data-dir "$seed_dir/data" --script "$seed_dir/script" >/dev/null 2>&1 || true
  [ -e "$seed_dir/data/prefs.sqlite3" ] && cp "$seed_dir/data/prefs.sqlite3" "$store_seed"
  rm -rf "$seed_dir"
fi

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# libFuzzer's timeout is wall-clock time: more targets at once than cores
# would make a slow input of a starved one look like a hang. So they run in
# waves of one per core, and an input counts as a hang after 30 s (a whole
# game start takes about 2 s under the sanitizers).
run_target() {
  local t="$1"
  mkdir -p "$out/corpus/$t" "$out/findings/$t" "$out/logs"
  # New inputs go to build/fuzz/corpus, so the seeds in tests/fuzz/corpus stay as checked in.
  "$dir/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/findings/$t/" \
    "$out/corpus/$t" "tests/fuzz/corpus/$t" >"$out/logs/$t.log" 2>&1
}

report() {
  local t="$1" status="$2"
  if [ "$status" -eq 0 ]; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$t.log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $t: no finding in ${seconds} s ($runs runs)"
  else
    failed=$((failed + 1))
    echo "fuzz $t: FINDING (log $out/logs/$t.log, input in $out/findings/$t/)"
    tail -n 40 "$out/logs/$t.log"
  fi
}

failed=0
wave=$(nproc)
for ((first = 0; first < ${#targets[@]}; first += wave)); do
  pids=()
  for t in "${targets[@]:first:wave}"; do
    run_target "$t" &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    report "${targets[$((first + i))]}" "$status"
  done
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
