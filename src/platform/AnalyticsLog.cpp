/*
 * Turns analytics calls into JSON lines appended to one file. The public event methods build a
 * record and hand it to Write, which opens the file if needed, puts the time in front and flushes.
 * Open and Write share file_ and failed_: after any failure file_ is null and failed_ stays set,
 * so later records are dropped without another attempt.
 */
#include "platform/AnalyticsLog.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace platform {

AnalyticsLog::AnalyticsLog(std::filesystem::path file, const WallClock& clock)
    : path_(std::move(file)), clock_(clock) {}

AnalyticsLog::~AnalyticsLog() {
    if (file_) std::fclose(file_);
}

const char* AnalyticsLog::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

bool AnalyticsLog::Open() {
    if (file_) return true;
    // A failure is final for this object, which also keeps the warning from repeating.
    if (failed_) return false;
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) {
        failed_ = true;
        Log::Warn("analytics: cannot open {}: {}; records are dropped", path_.string(), std::strerror(errno));
        return false;
    }
    return true;
}

void AnalyticsLog::Init(std::function<void()> onInitialized) {
    Open();
    // The callback runs even when the file could not be opened; IsInitialized tells the two
    // outcomes apart.
    if (onInitialized) onInitialized();
}

void AnalyticsLog::Initialize() {
    Open();
}

void AnalyticsLog::ActivateApp() {
    Write({{"service", "app_events"}, {"activated", true}});
}

void AnalyticsLog::LogAppEvent(const std::string& name, std::optional<float> value,
                               const std::map<std::string, std::string>& parameters) {
    nlohmann::ordered_json record{{"service", "app_events"}, {"event", name}};
    // Tests for presence, not for zero, so a value of 0 is still written.
    if (value) record["value"] = *value;
    if (!parameters.empty()) record["parameters"] = parameters;
    Write(record);
}

void AnalyticsLog::NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                       const std::string& progression02) {
    Write({{"service", "game_analytics"},
           {"progression", StatusName(status)},
           {"levels", {progression01, progression02}}});
}

void AnalyticsLog::Write(const nlohmann::ordered_json& record) {
    if (!Open()) return;
    nlohmann::ordered_json line{{"time", clock_.Now()}};
    // Copied after "time" because ordered_json keeps insertion order, which makes the time the
    // first key of each line.
    for (const auto& [key, value] : record.items()) line[key] = value;
    // Names come from the game, but a bad byte must cost a replacement
    // character, not the record.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        if (!failed_) Log::Warn("analytics: cannot write {}: {}", path_.string(), std::strerror(errno));
        failed_ = true;
        std::fclose(file_);
        // Cleared so that the destructor does not close the file a second time and IsInitialized
        // turns false.
        file_ = nullptr;
    }
}

}  // namespace platform
