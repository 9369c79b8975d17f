#!/usr/bin/env bash
# Set up, build and start Breachline. Arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh build/release -DCMAKE_BUILD_TYPE=Release -DBL_TESTS=OFF -DBL_BENCH=OFF
exec build/release/breachline "$@"
