#!/usr/bin/env bash
# Set up, build and start Breachline. Arguments go to the game (try --help).
# --web [--port N]: build the web version and serve it on 127.0.0.1.
# --deb: make the game's Debian package instead of starting it.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  exec scripts/web/play.sh "$@"
fi
release=(-DCMAKE_BUILD_TYPE=Release -DBL_TESTS=OFF -DBL_BENCH=OFF)
if [ "${1:-}" = "--deb" ]; then
  scripts/setup.sh --with deb build/release "${release[@]}"
  rm -rf build/release/package
  (cd build/release && cpack -G DEB -B package >/dev/null)
  deb=$(ls build/release/package/breachline_*.deb)
  echo "Made $deb; install it as root with: apt install ./$deb"
  exit 0
fi
scripts/setup.sh build/release "${release[@]}"
exec build/release/breachline "$@"
