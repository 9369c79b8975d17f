#!/usr/bin/env bash
# Set up, build and run every test. With --sanitize the same tests run in an
# AddressSanitizer + UndefinedBehaviorSanitizer build. The plain run also builds
# the web version and runs its tests in a headless browser.
set -euo pipefail
cd "$(dirname "$0")"
# The sources' layout first: an include against the layers, or a file out of
# the project's format, fails before any build.
scripts/setup.sh --with test
scripts/check_layers.py
scripts/check_format.sh
if [ "${1:-}" = "--sanitize" ]; then
  dir=build/sanitize
  scripts/sanitized_build.sh
else
  dir=build/test
  scripts/setup.sh --with test "$dir" -DCMAKE_BUILD_TYPE=Release -DBL_WERROR=ON
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 600
# The web build and its browser tests, once: the sanitizer run leaves them out.
if [ "$dir" = build/test ]; then
  scripts/web/test.sh
fi
