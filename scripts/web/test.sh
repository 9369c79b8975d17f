#!/usr/bin/env bash
# The web stage of ./test.sh: builds the web version and runs the browser
# tests in Debian's Chromium, headless.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/setup.sh --with web
scripts/web/build.sh
# The test driver, exactly as the lock file pins it.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.installed-lock.json; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  cp tests/web/package-lock.json tests/web/node_modules/.installed-lock.json
fi
node --test tests/web/
