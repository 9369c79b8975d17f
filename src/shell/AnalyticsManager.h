#pragma once
// Reports play sessions to the two analytics services: a session starts when
// the game gains the input focus and ends, with its length, when it loses it.
// Nothing else in the game reports to them.
//
// One per scene, but the session belongs to the application: sinceFocus is
// class-wide, so a session that spans a scene change (the intro handing over
// to the home scene) is still one session. Lengths are taken on the scene
// clock, the game clock, which runs on across scene loads.
#include <string>

#include "shell/SceneSingleton.h"

namespace platform {
class AppEventLog;
class ProgressionAnalytics;
}  // namespace platform

class AnalyticsManager : public SceneSingleton<AnalyticsManager> {
  public:
    // The services outlive every scene (the app owns them); version is the
    // application's version string, the first progression level.
    AnalyticsManager(platform::AppEventLog& social, platform::ProgressionAnalytics& analytics,
                     std::string version);

    // The scene clock at the start of the current session.
    static inline double sinceFocus = 0;

    void OnCreated() override;
    void Start() override;
    void OnApplicationFocus(bool focus);

    void SendSessionStart();
    void SendSessionEnd();

  private:
    void OnSocialInitialized();

    platform::AppEventLog& social_;
    platform::ProgressionAnalytics& analytics_;
    std::string version_;
};
