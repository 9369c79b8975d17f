#pragma once
// The game-analytics service as the game sees it: progression events with a
// status and two level names. Served by the local sink AnalyticsLog.
#include <string>

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };

class ProgressionAnalytics {
  public:
    virtual ~ProgressionAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                     const std::string& progression02) = 0;
};

}  // namespace platform
