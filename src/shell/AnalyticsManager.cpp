/*
 * Turns focus changes into session reports for both services. OnCreated subscribes to the
 * application's events, Start initialises the services, and a focus change sends a session start
 * or a session end. The two send methods share sinceFocus, which the start sets and the end reads.
 */
#include "shell/AnalyticsManager.h"

#include "platform/AppEventLog.h"
#include "platform/Log.h"
#include "platform/ProgressionAnalytics.h"
#include "platform/Scene.h"

AnalyticsManager::AnalyticsManager(platform::AppEventLog& social, platform::ProgressionAnalytics& analytics,
                                   std::string version)
    : SceneSingleton("analytics"), social_(social), analytics_(analytics), version_(std::move(version)) {}

void AnalyticsManager::OnCreated() {
    GetScene().ListenApp(*this, [this](platform::AppEvent e) {
        if (e == platform::AppEvent::FocusGained) OnApplicationFocus(true);
        if (e == platform::AppEvent::FocusLost) OnApplicationFocus(false);
    });
}

void AnalyticsManager::Start() {
    // The handle covers an answer that arrives after this manager has gone with its scene.
    platform::Handle<AnalyticsManager> self(this);
    social_.Init([self] {
        if (AnalyticsManager* m = self.Get()) m->OnSocialInitialized();
    });
    analytics_.Initialize();
}

void AnalyticsManager::OnSocialInitialized() {
    if (social_.IsInitialized()) {
        platform::Log::Info("app-event log initialised");
        social_.ActivateApp();
    } else {
        platform::Log::Info("app-event log failed to initialise");
    }
}

void AnalyticsManager::OnApplicationFocus(bool focus) {
    if (focus) {
        SendSessionStart();
    } else {
        SendSessionEnd();
    }
}

void AnalyticsManager::SendSessionStart() {
    social_.LogAppEvent("Session Start", 1.f);
    sinceFocus = GetScene().Time();
    analytics_.NewProgressionEvent(platform::ProgressionStatus::Start, version_, "game");
}

void AnalyticsManager::SendSessionEnd() {
    social_.LogAppEvent("Session End", 1.f);
    // Focus gained at 10 and lost at 45 on the scene clock reports 35.
    social_.LogAppEvent("Session Duration", static_cast<float>(GetScene().Time() - sinceFocus));
    // Moving the mark means a second end without a start counts only the time since the first end.
    sinceFocus = GetScene().Time();
    analytics_.NewProgressionEvent(platform::ProgressionStatus::Complete, version_, "game");
}
