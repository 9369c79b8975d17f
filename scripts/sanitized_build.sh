#!/usr/bin/env bash
# Configures and builds build/sanitize: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, holding both the tests (./test.sh --sanitize)
# and the libFuzzer targets (scripts/fuzz.sh), so the two share one build.
set -euo pipefail
cd "$(dirname "$0")/.."
# -O1 keeps the tests and the fuzzer fast while the asserts of the standard
# library and of nlohmann::json stay on: both catch misuse that would
# otherwise pass quietly. Line tables are all a report's stack traces need,
# and they compile a third faster than full debug information.
CC=clang CXX=clang++ scripts/setup.sh --with test build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -D_GLIBCXX_ASSERTIONS" \
  -DBL_FUZZ=ON -DBL_WERROR=ON -DBL_BENCH=OFF
