#pragma once
// Sound over SDL_mixer. Our effect channels are sources, not mixer channels:
// each can play many overlapping effects, so the effects of one source are
// spread over a pool of mixer voices that remember their source, and a
// source's volume or mute reaches the voices still sounding at once. Music is
// one reserved voice looping its clip. Without an audio device everything is
// still tracked, so the game behaves the same, only silent.
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/Backend.h"

struct Mix_Chunk;

namespace platform {

class SdlSystem;

class SdlAudio : public Audio {
  public:
    static constexpr int VOICES = 32;

    explicit SdlAudio(std::shared_ptr<SdlSystem> system);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void AddClip(const SoundClip& clip) override;
    void PlayEffect(const std::string& clip, int channel, float volume) override;
    void SetChannelVolume(int channel, float volume) override;
    void SetChannelMuted(int channel, bool muted) override;
    void PlayMusic(const std::string& clip) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override { return musicPlaying_; }
    void SetMusicVolume(float volume) override;

  private:
    static constexpr int MUSIC_VOICE = 0;  // effect voices are 1..VOICES

    struct Voice {
        int channel = -1;  // the source it plays for
        float volume = 0;  // the effect's own volume
    };

    bool ValidChannel(int channel, const char* what) const;
    bool KnownClip(const std::string& clip, const char* what);
    int EffectiveVolume(int channel, float volume) const;  // mixer units 0..128
    void StartMusic();

    std::shared_ptr<SdlSystem> system_;
    bool open_;
    std::map<std::string, Mix_Chunk*> clips_;  // null chunk: known but unplayable
    std::array<Voice, VOICES + 1> voices_{};
    std::array<float, EFFECT_CHANNELS> channelVolume_;
    std::array<bool, EFFECT_CHANNELS> channelMuted_{};
    std::set<std::string> warnedClips_;
    std::string musicClip_;
    bool musicPlaying_ = false;
    float musicVolume_ = 1;
};

}  // namespace platform
