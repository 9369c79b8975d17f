#pragma once
// Short effects and button clicks, on two effect channels of the backend's
// audio. The sound switch ("sound_enabled", on unless stored off) mutes both
// channels as a whole: effects are still started while it is off, on muted
// channels, so turning it on or off takes effect at once and changes nothing
// else. Reached through Sound::instance.
#include <string>
#include <vector>

#include "platform/Object.h"
#include "shell/SceneSingleton.h"

namespace platform {
class Audio;
}

class Sound : public platform::Object {
  public:
    enum class Button { Default = 0 };
    enum class Others { Goal = 0, Merge, Return, Start, Unswap, Buy, MergeNew, LevelUp };

    static constexpr const char* KEY = "sound_enabled";

    static inline SceneInstance<Sound> instance;

    Sound();

    // The two sources, as effect channels. The game plays everything on the
    // first; the second is there for looped effects and is muted with it.
    int audioSource = 0;
    int loopAudioSource = 1;
    std::vector<std::string> buttonClips;  // indexed by Button
    std::vector<std::string> otherClips;   // indexed by Others

    void PlayButton(Button type = Button::Default);
    void Play(Others type, float volume);

    static bool IsEnabled();
    static bool IsMuted() { return !IsEnabled(); }
    // Stores the switch and applies it to the sources of Sound::instance.
    static void SetEnabled(bool enabled);
    void UpdateSetting();

    void OnCreated() override;
    void Start() override;
    void OnDestroyed() override;

  private:
    platform::Audio* GetAudio() const;
};
