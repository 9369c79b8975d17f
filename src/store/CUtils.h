#pragma once
// The game's clock and its named time stamps. The current time is the
// device's local wall clock in seconds since 1970-01-01 00:00 (no time-zone
// conversion, so the day number turns at local midnight). An action's stamp
// is kept as plain double text under the action's name + "_time"; a stamp of
// 0 means never stamped.
#include <functional>
#include <string>

namespace platform {
class Scene;
class WallClock;
}  // namespace platform

class CUtils {
  public:
    CUtils() = delete;

    // The clock to read; null goes back to the device's clock.
    static void SetWallClock(platform::WallClock* clock);

    static double GetCurrentTime();
    static double GetCurrentTimeInDays();

    static void SetActionTime(const std::string& action);
    static void SetActionTime(const std::string& action, double time);
    static double GetActionTime(const std::string& action);
    // Seconds since the stamp (negative for a stamp in the future); 0 when never stamped.
    static double GetActionDeltaTime(const std::string& action);
    // Never stamped: availableFirstTime, and when that is false the action is
    // stamped now so the period starts. Otherwise whether the whole seconds
    // since the stamp reach the period.
    static bool IsActionAvailable(const std::string& action, int period, bool availableFirstTime);

    static int GetNumofEnterScene(const std::string& sceneName);
    static void SetNumofEnterScene(const std::string& sceneName, int count);
    static int IncreaseNumofEnterScene(const std::string& sceneName);

    // Replaces `scene` by scene `sceneIndex` (0 the intro, 1 the home scene)
    // after this frame; with the fader, through a fade-out and fade-in.
    static void LoadScene(platform::Scene& scene, int sceneIndex, bool useScreenFader);
    static void ReloadScene(platform::Scene& scene, bool useScreenFader);
    // The scene's screen fader registers itself here while it exists (it lives
    // above this layer): it fades out, then loads the scene.
    static inline std::function<void(int sceneIndex)> screenFader;
    // The index of the running scene, kept by whoever loads scenes.
    static inline int activeSceneIndex = 1;

    static constexpr double SECONDS_PER_DAY = 86400.0;

  private:
    static std::string TimeKey(const std::string& action) { return action + "_time"; }
    static std::string SceneKey(const std::string& sceneName) { return "numof_enter_scene_" + sceneName; }
};
