#pragma once
// The platform log: plain text lines on stderr. Warnings are counted so that
// whole-program runs (and the bot) can treat any warning as a fault.
#include <fmt/format.h>

#include <functional>
#include <string>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
  public:
    static void Write(LogLevel level, const std::string& line);
    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warn(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }
    static int WarningCount();
    // Replaces where lines go (tests capture them); an empty function restores stderr.
    static void SetSink(std::function<void(LogLevel, const std::string&)> sink);
    // Info lines are quiet unless asked for (--verbose).
    static void SetVerbose(bool on);
};

}  // namespace platform
