#include "store/CUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Scene.h"
#include "store/CPrefStore.h"

namespace {
platform::WallClock* wallClock = nullptr;

const platform::WallClock& Clock() {
    static const platform::SystemWallClock device;
    if (wallClock != nullptr) return *wallClock;
    return device;
}
}  // namespace

void CUtils::SetWallClock(platform::WallClock* clock) {
    wallClock = clock;
}

double CUtils::GetCurrentTime() {
    // Nothing the game stores lies before 1970: a clock set earlier than
    // that reads as its first second, which the clock guard then takes for
    // what it is, a clock set back.
    return std::max(0.0, Clock().Now());
}

double CUtils::GetCurrentTimeInDays() {
    return GetCurrentTime() / SECONDS_PER_DAY;
}

void CUtils::SetActionTime(const std::string& action) {
    SetActionTime(action, GetCurrentTime());
}

void CUtils::SetActionTime(const std::string& action, double time) {
    CPrefStore::SetDouble(TimeKey(action), time);
}

double CUtils::GetActionTime(const std::string& action) {
    return CPrefStore::GetDouble(TimeKey(action), 0);
}

double CUtils::GetActionDeltaTime(const std::string& action) {
    const double stamp = GetActionTime(action);
    return stamp == 0 ? 0 : GetCurrentTime() - stamp;
}

bool CUtils::IsActionAvailable(const std::string& action, int period, bool availableFirstTime) {
    if (!CPrefStore::HasKey(TimeKey(action))) {
        if (availableFirstTime) return true;
        SetActionTime(action);
        return false;
    }
    // Whole seconds, cut toward zero; compared as a double so a wild clock
    // cannot overflow an int.
    return std::trunc(GetCurrentTime() - GetActionTime(action)) >= period;
}

int CUtils::GetNumofEnterScene(const std::string& sceneName) {
    return CPrefStore::GetInt(SceneKey(sceneName), 0);
}

void CUtils::SetNumofEnterScene(const std::string& sceneName, int count) {
    CPrefStore::SetInt(SceneKey(sceneName), count);
}

int CUtils::IncreaseNumofEnterScene(const std::string& sceneName) {
    const int count = GetNumofEnterScene(sceneName) + 1;
    SetNumofEnterScene(sceneName, count);
    return count;
}

void CUtils::LoadScene(platform::Scene& scene, int sceneIndex, bool useScreenFader) {
    if (useScreenFader && screenFader) {
        screenFader(sceneIndex);
        return;
    }
    scene.RequestScene(sceneIndex);
}

void CUtils::ReloadScene(platform::Scene& scene, bool useScreenFader) {
    LoadScene(scene, activeSceneIndex, useScreenFader);
}
