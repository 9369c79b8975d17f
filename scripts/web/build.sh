#!/usr/bin/env bash
# Builds the web version into build/web/site: the libraries first (cached per
# machine, see libs.sh), then the game with emcc.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=$(scripts/web/libs.sh)
# Debian's emscripten finds its acorn there when it links.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DBL_TESTS=OFF -DBL_BENCH=OFF \
  -DBL_WEB_PREFIX="$prefix" >/dev/null
cmake --build build/web --parallel "${BL_JOBS:-$(nproc)}"
