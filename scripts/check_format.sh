#!/usr/bin/env bash
# Fails, naming each file and line, where a C++ source differs from the
# project's .clang-format. `clang-format -i FILE` puts a file right.
set -euo pipefail
cd "$(dirname "$0")/.."
find src app tests bench -path tests/web/node_modules -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run --Werror
