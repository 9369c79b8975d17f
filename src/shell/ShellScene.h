#pragma once
// Puts the shell's once-per-scene objects into a scene: sound and music (with
// the synthesised clips loaded into the backend's audio), the haptics, the
// toast strip, the dialog controller with the game's dialogs, the dimming
// overlay, the rate prompt and the settings button (named "settings") that
// opens the pause dialog with the music, sound and vibration toggles.
#include <vector>

#include "platform/Backend.h"

namespace platform {
class Scene;
}
struct GameConfig;
class Sound;
class Music;
class Toast;
class DialogController;
class DialogOverlay;
class ButtonPause;
class ShowRateDialog;

class ShellScene {
  public:
    struct Objects {
        Sound* sound = nullptr;
        Music* music = nullptr;
        Toast* toast = nullptr;
        DialogController* dialogs = nullptr;
        DialogOverlay* overlay = nullptr;
        ButtonPause* settings = nullptr;  // UI layer; move it with localPosition
        ShowRateDialog* rate = nullptr;
    };

    static constexpr int SETTINGS_DRAW_ORDER = 100;

    ShellScene() = delete;

    static Objects Build(platform::Scene& scene, const GameConfig& config);
    // Makes one more piece of what Build would otherwise make at once (the
    // effects, for an audio that plays them); true once nothing is left.
    static bool Prepare(platform::Scene& scene);

    // The effects and the click, synthesised once per run (about 10 ms) and
    // kept, so a scene change does not pay for them again. The music (about
    // 40 ms more) is made on a worker thread and reaches the audio a few
    // frames into the scene; an audio that never plays samples (headless)
    // gets every clip by name only.
    static const std::vector<platform::SoundClip>& Effects();
};
