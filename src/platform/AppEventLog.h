#pragma once
// The social platform's app-event log as the game sees it: start it (it
// answers through a callback), tell it the app was activated, and log named
// events with an optional number and optional text parameters. What stands
// behind it is a local sink (AnalyticsLog); a real SDK would fit the same
// calls.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {

class AppEventLog {
  public:
    virtual ~AppEventLog() = default;
    // Calls back once the service is up (or has given up); IsInitialized says which.
    virtual void Init(std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> value = std::nullopt,
                             const std::map<std::string, std::string>& parameters = {}) = 0;
};

}  // namespace platform
