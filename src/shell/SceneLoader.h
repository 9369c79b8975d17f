#pragma once
// Scene changes asked for by the shell's buttons and dialogs. Scene 0 is the
// intro, scene 1 the home scene. Without a fade the scene is replaced after
// this frame; with one, the screen fader (when a scene has one) darkens the
// screen first and loads the scene itself.
#include <functional>

namespace platform {
class Scene;
}

class SceneLoader {
  public:
    SceneLoader() = delete;

    // The scene that is running now, for a reload (set by whoever loads scenes).
    static inline int activeIndex = 1;
    // Set by the screen fader while it exists: fades out, then loads `index`.
    static inline std::function<void(int index)> fader;

    static void LoadScene(platform::Scene& scene, int index, bool useScreenFader);
    static void ReloadScene(platform::Scene& scene, bool useScreenFader) {
        LoadScene(scene, activeIndex, useScreenFader);
    }
};
