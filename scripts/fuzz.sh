#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on, in build/fuzz) and runs every target for
# SECONDS each, one per core at a time. Exits non-zero when any target finds a fault; the
# input that caused it is kept in build/fuzz/findings/TARGET/ and the log in
# build/fuzz/logs/TARGET.log.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      (default 30 s; TARGET as in tests/fuzz, e.g. content)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
[ $# -gt 0 ] && shift
dir=build/fuzz

# -O1 keeps the fuzzer fast while the asserts of the standard library and of
# nlohmann::json stay on: both catch misuse that would otherwise pass quietly.
# Line tables are enough for the findings' stack traces.
CC=clang CXX=clang++ scripts/setup.sh --with test "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -D_GLIBCXX_ASSERTIONS" \
  -DBL_FUZZ=ON -DBL_TESTS=OFF -DBL_BENCH=OFF

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for bin in "$dir"/tests/fuzz/fuzz_*; do targets+=("${bin##*/fuzz_}"); done
fi

# The store file's seed is a save the game itself writes, made here rather
# than kept as a binary in the repo.
store_seed="$dir/corpus/store_file/played-save"
if [ ! -e "$store_seed" ] && [ -x "$dir/breachline" ]; then
  mkdir -p "$dir/corpus/store_file"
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
  mkdir -p "$dir/corpus/$t" "$dir/findings/$t" "$dir/logs"
  # New inputs go to build/fuzz/corpus, so the seeds in tests/fuzz/corpus stay as checked in.
  "$dir/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/findings/$t/" \
    "$dir/corpus/$t" "tests/fuzz/corpus/$t" >"$dir/logs/$t.log" 2>&1
}

report() {
  local t="$1" status="$2"
  if [ "$status" -eq 0 ]; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/logs/$t.log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $t: no finding in ${seconds} s ($runs runs)"
  else
    failed=$((failed + 1))
    echo "fuzz $t: FINDING (log $dir/logs/$t.log, input in $dir/findings/$t/)"
    tail -n 40 "$dir/logs/$t.log"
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
