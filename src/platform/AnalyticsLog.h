#pragma once
// Our stand-in for both outside analytics services: every app event and
// progression event becomes one JSON line appended to a file in the data
// folder, stamped with the wall clock, for example
//   {"time":1798027290.0,"service":"app_events","event":"Session Duration","value":90.0}
//   {"time":1798027290.0,"service":"game_analytics","progression":"complete","levels":["0.1.0","game"]}
// Each line is flushed as it is written, so a crash loses at most the record
// being written. A file that cannot be opened or written is reported once and
// the records are dropped: analytics never stops the game.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>

#include "platform/AppEventLog.h"
#include "platform/ProgressionAnalytics.h"

namespace platform {

class WallClock;

class AnalyticsLog final : public AppEventLog, public ProgressionAnalytics {
  public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    AnalyticsLog(std::filesystem::path file, const WallClock& clock);
    ~AnalyticsLog() override;
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    // App-event log.
    void Init(std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return file_ != nullptr; }
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<float> value = std::nullopt,
                     const std::map<std::string, std::string>& parameters = {}) override;

    // Game analytics.
    void Initialize() override;
    void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                             const std::string& progression02) override;

    const std::filesystem::path& FilePath() const { return path_; }
    static const char* StatusName(ProgressionStatus status);

  private:
    bool Open();
    void Write(const nlohmann::ordered_json& record);

    std::filesystem::path path_;
    const WallClock& clock_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;  // one warning per run, not one per record
};

}  // namespace platform
