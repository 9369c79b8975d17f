#!/usr/bin/env bash
# Set up, build and start Breachline. Arguments go to the game (try --help).
# --web [--port N]: build the web version and serve it on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  exec scripts/web/play.sh "$@"
fi
scripts/setup.sh build/release -DCMAKE_BUILD_TYPE=Release -DBL_TESTS=OFF -DBL_BENCH=OFF
exec build/release/breachline "$@"
