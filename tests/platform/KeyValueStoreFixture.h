/*
 * Two guards that take a resource when constructed and give it back when destroyed. TempDataDir
 * owns a uniquely named folder, and WarningCapture owns the log sink, so a test only has to
 * declare them.
 */
#pragma once
// A fresh temporary data folder per test, removed afterwards, and the
// warnings logged while the test ran.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"

class TempDataDir {
  public:
    TempDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bl-store-XXXXXX").string();
        // mkdtemp replaces the six X in the buffer itself, so the path must be taken after the
        // call.
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
        path_ = pattern;
    }
    ~TempDataDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(path_, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

class WarningCapture {
  public:
    WarningCapture() {
        // The sink holds this object's address, hence no copies and a reset on destruction. The
        // reset does not restore an earlier sink, so two captures must not overlap.
        platform::Log::SetSink([this](platform::LogLevel level, const std::string& line) {
            if (level >= platform::LogLevel::Warning) lines.push_back(line);
        });
    }
    ~WarningCapture() { platform::Log::SetSink({}); }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;
    size_t CountMentioning(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : lines) n += line.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};
