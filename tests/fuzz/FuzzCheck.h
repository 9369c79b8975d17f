#pragma once
// What every fuzz target shares: a check that turns a broken promise of the
// code under test into a crash libFuzzer records (with the input that caused
// it), and a quiet log, since warnings about bad input are the expected
// outcome of nearly every run and would only slow the fuzzer down.
#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"

#define FUZZ_REQUIRE(condition)                                                                  \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)

inline void QuietLog() {
    platform::Log::SetSink([](platform::LogLevel, const std::string&) {});
}
