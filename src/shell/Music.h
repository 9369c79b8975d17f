#pragma once
// The background track: one at a time on the backend's music stream, chosen
// by Music::Type. A change of track fades the old one out in five steps over
// 0.5 s and starts the new one at full volume. The music switch
// ("music_enabled", on unless stored off) stops the stream. Reached through
// Music::instance.
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Scheduler.h"
#include "shell/SceneSingleton.h"

namespace platform {
class Audio;
}

class Music : public platform::Object {
  public:
    enum class Type { None = 0, MainMusic = 1, SpeedX2 = 2 };

    static constexpr const char* KEY = "music_enabled";
    static constexpr float FADE_STEP = 0.2f;
    static constexpr float FADE_INTERVAL = 0.1f;
    static constexpr float FADE_FLOOR = 0.1f;  // the fade goes on while the volume is at least this

    static inline SceneInstance<Music> instance;

    Music();
    ~Music() override;

    std::vector<std::string> musicClips;  // indexed by Type; None has none
    Type currentType = Type::None;

    void Play(Type type);
    void Play() { Play(currentType); }
    void Stop();
    // The stream's volume as this component last set it.
    float Volume() const { return volume_; }
    bool IsPlaying() const;
    // A change of track is under way (the old type is still current).
    bool IsChanging() const;

    static bool IsEnabled();
    static bool IsMuted() { return !IsEnabled(); }
    // Stores the switch; with updateMusic, applies it to Music::instance at once.
    static void SetEnabled(bool enabled, bool updateMusic);
    void UpdateSetting();

    static const char* TypeName(Type type);

    void OnCreated() override;
    void OnDestroyed() override;

  private:
    platform::Routine ChangeTrack();
    void SetVolume(float volume);
    platform::Audio* GetAudio() const;

    std::unique_ptr<platform::Sequence> change_;
    Type pendingType_ = Type::None;
    float volume_ = 1;
};
