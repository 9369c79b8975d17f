#pragma once
// The audio of the headless backend: plays nothing, records every call in
// order and keeps the state a real mixer would have (which music, playing or
// not, the volumes and mutes), so tests can check what the player would hear.
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace platform {

struct AudioCall {
    enum class Kind {
        AddClip,
        PlayEffect,
        SetChannelVolume,
        SetChannelMuted,
        PlayMusic,
        StopMusic,
        SetMusicVolume
    };
    Kind kind{};
    std::string clip{};  // AddClip, PlayEffect, PlayMusic
    int channel = -1;    // PlayEffect, SetChannelVolume, SetChannelMuted
    // PlayEffect: the effect's own volume; SetChannelVolume, SetMusicVolume: the new volume.
    float volume = 0;
    // PlayEffect: the channel's volume and mute at that moment; SetChannelMuted: the new state.
    float channelVolume = 0;
    bool muted = false;
};

class HeadlessAudio : public Audio {
  public:
    HeadlessAudio();
    HeadlessAudio(const HeadlessAudio&) = delete;
    HeadlessAudio& operator=(const HeadlessAudio&) = delete;

    bool PlaysSamples() const override { return false; }
    void AddClip(const SoundClip& clip) override;
    void PlayEffect(const std::string& clip, int channel, float volume) override;
    void SetChannelVolume(int channel, float volume) override;
    void SetChannelMuted(int channel, bool muted) override;
    void PlayMusic(const std::string& clip) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override { return musicPlaying_; }
    void SetMusicVolume(float volume) override;

    // The calls in order; past MAX_CALLS the oldest half is let go.
    const std::vector<AudioCall>& Calls() const { return calls_; }
    static constexpr size_t MAX_CALLS = 8192;
    void ClearCalls() { calls_.clear(); }
    // Only the effects played, in order.
    std::vector<AudioCall> EffectsPlayed() const;
    bool HasClip(const std::string& name) const { return clips_.contains(name); }
    // The clip last given to PlayMusic (kept after StopMusic); empty before.
    const std::string& MusicClip() const { return musicClip_; }
    float MusicVolume() const { return musicVolume_; }
    // Volume 1 and unmuted until told otherwise; out-of-range channels read as 0 and muted.
    float ChannelVolume(int channel) const;
    bool IsChannelMuted(int channel) const;

  private:
    void Record(AudioCall call);
    bool ValidChannel(int channel, const char* what) const;
    bool KnownClip(const std::string& clip, const char* what);

    std::vector<AudioCall> calls_;
    std::map<std::string, size_t> clips_;  // name -> sample count
    std::set<std::string> warnedClips_;
    std::array<float, EFFECT_CHANNELS> channelVolume_;
    std::array<bool, EFFECT_CHANNELS> channelMuted_{};
    std::string musicClip_;
    bool musicPlaying_ = false;
    float musicVolume_ = 1;
};

}  // namespace platform
