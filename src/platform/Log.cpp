/*
 * Routes each line to the sink if one is set, otherwise to stderr, and keeps the warning count;
 * all three settings are file-wide and unlocked.
 */
#include "platform/Log.h"

#include <cstdio>

namespace platform {
namespace {
int warnings = 0;
bool verbose = false;
std::function<void(LogLevel, const std::string&)> sink;
}  // namespace

void Log::Write(LogLevel level, const std::string& line) {
    if (level >= LogLevel::Warning) ++warnings;
    // A sink receives quiet levels too, since the verbose test comes after it.
    if (sink) {
        sink(level, line);
        return;
    }
    if (level < LogLevel::Warning && !verbose) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

int Log::WarningCount() {
    return warnings;
}
void Log::SetSink(std::function<void(LogLevel, const std::string&)> s) {
    sink = std::move(s);
}
void Log::SetVerbose(bool on) {
    verbose = on;
}

}  // namespace platform
