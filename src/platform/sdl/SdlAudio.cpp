/*
 * Turns clips of raw samples into SDL_mixer chunks and plays them as effects or as one looping
 * piece of music. AddClip wraps the samples as a WAV in memory and keeps the loaded chunk by name.
 * PlayEffect picks a voice and notes the source and volume it plays for, and the channel setters
 * read those notes to rescale voices still sounding. Which music is wanted is kept apart from the
 * mixer, so AddClip can restart it when its clip is replaced.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/SdlSystem.h"

namespace platform {
namespace {

constexpr int EFFECT_GROUP = 1;

// Lowest byte first, as WAV wants: 0x1234 in 2 bytes goes out as 34 12.
void PutLE(std::vector<Uint8>& out, Uint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<Uint8>(value >> (8 * i)));
}

// A mono 16-bit WAV file in memory: SDL_mixer converts it to whatever format
// the device was opened with.
std::vector<Uint8> MonoWav(const std::vector<int16_t>& samples) {
    const Uint32 dataBytes = static_cast<Uint32>(samples.size() * 2);
    std::vector<Uint8> out;
    out.reserve(44 + dataBytes);
    for (char c : std::string("RIFF")) out.push_back(static_cast<Uint8>(c));
    // The RIFF size leaves out its own 8 bytes of tag and size, so 36 of the 44 header bytes
    // count: 3 samples give 6 data bytes and a size of 42.
    PutLE(out, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<Uint8>(c));
    PutLE(out, 16, 4);               // format chunk size
    PutLE(out, 1, 2);                // PCM
    PutLE(out, 1, 2);                // mono
    PutLE(out, SAMPLE_RATE, 4);      // frames per second
    PutLE(out, SAMPLE_RATE * 2, 4);  // bytes per second
    PutLE(out, 2, 2);                // bytes per frame
    PutLE(out, 16, 2);               // bits per sample
    for (char c : std::string("data")) out.push_back(static_cast<Uint8>(c));
    PutLE(out, dataBytes, 4);
    for (int16_t s : samples) PutLE(out, static_cast<Uint16>(s), 2);
    return out;
}

int MixerVolume(float v) {
    if (!(v > 0)) return 0;  // NaN too
    // 0.5 gives 64 of 128; anything above 1 stays at 128.
    return static_cast<int>(std::lround(std::min(v, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

// system_ is declared before open_, so it is already set when the audio state is read; the
// parameter has been moved from by then.
SdlAudio::SdlAudio(std::shared_ptr<SdlSystem> system)
    : system_(std::move(system)), open_(system_->AudioOpen()) {
    channelVolume_.fill(1);
    if (!open_) return;
    Mix_AllocateChannels(VOICES + 1);
    Mix_ReserveChannels(1);  // the music voice is never taken for an effect
    Mix_GroupChannels(1, VOICES, EFFECT_GROUP);
}

SdlAudio::~SdlAudio() {
    if (open_) Mix_HaltChannel(-1);
    for (auto& [name, chunk] : clips_)
        if (chunk) Mix_FreeChunk(chunk);
}

void SdlAudio::AddClip(const SoundClip& clip) {
    Mix_Chunk* chunk = nullptr;
    if (open_) {
        // The buffer only has to outlive the load: the chunk holds its own converted samples, and
        // the final 1 frees the reader.
        const std::vector<Uint8> wav = MonoWav(clip.samples);
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) Log::Warn("sound clip \"{}\" cannot be loaded: {}", clip.name, Mix_GetError());
    }
    auto it = clips_.find(clip.name);
    if (it != clips_.end() && it->second) {
        // A clip replaced while it sounds: its voices stop before the old samples go.
        for (int v = 0; v <= VOICES; ++v)
            if (Mix_GetChunk(v) == it->second) Mix_HaltChannel(v);
        Mix_FreeChunk(it->second);
    }
    // A failed load stores null even over a working clip, so the name stays known but plays
    // nothing.
    clips_[clip.name] = chunk;
    warnedClips_.erase(clip.name);
    // musicPlaying_ outlives the halt above, so replaced music starts again from its beginning
    // with the new samples.
    if (musicPlaying_ && musicClip_ == clip.name) StartMusic();
}

bool SdlAudio::ValidChannel(int channel, const char* what) const {
    if (channel >= 0 && channel < EFFECT_CHANNELS) return true;
    Log::Warn("{}: no effect channel {}", what, channel);
    return false;
}

// The set spans effects and music, so an unknown name is warned about once, whichever asked first.
bool SdlAudio::KnownClip(const std::string& clip, const char* what) {
    if (clips_.contains(clip)) return true;
    if (warnedClips_.insert(clip).second) Log::Warn("{}: no sound clip \"{}\"", what, clip);
    return false;
}

// Indexes without a check, so the channel must have passed ValidChannel. An effect at 0.5 on a
// source at 0.5 gives 0.25, or 32 mixer units.
int SdlAudio::EffectiveVolume(int channel, float volume) const {
    return channelMuted_[channel] ? 0 : MixerVolume(std::clamp(volume, 0.f, 1.f) * channelVolume_[channel]);
}

// A muted source still starts its effects, silently: unmuting it lets the
// ones still running be heard, as with any audio source.
void SdlAudio::PlayEffect(const std::string& clip, int channel, float volume) {
    // open_ is tested last so that bad channels and names are reported even without a device.
    if (!ValidChannel(channel, "effect") || !KnownClip(clip, "effect") || !open_) return;
    Mix_Chunk* chunk = clips_[clip];
    if (!chunk) return;
    int voice = Mix_GroupAvailable(EFFECT_GROUP);
    if (voice < 0) {
        voice = Mix_GroupOldest(EFFECT_GROUP);  // all busy: the oldest effect makes room
        if (voice < 0) return;
        Mix_HaltChannel(voice);
    }
    // Keeps the effect's volume before the source's is applied, so later changes start from it and
    // do not pile up.
    voices_[voice] = {channel, volume};
    Mix_Volume(voice, EffectiveVolume(channel, volume));
    if (Mix_PlayChannel(voice, chunk, 0) < 0)
        Log::Warn("effect \"{}\" cannot play: {}", clip, Mix_GetError());
}

void SdlAudio::SetChannelVolume(int channel, float volume) {
    if (!ValidChannel(channel, "channel volume")) return;
    channelVolume_[channel] = std::clamp(volume, 0.f, 1.f);
    if (!open_) return;
    // Entries stay in voices_ after their effect ends, hence the check that the voice is still
    // playing.
    for (int v = 1; v <= VOICES; ++v)
        if (voices_[v].channel == channel && Mix_Playing(v))
            Mix_Volume(v, EffectiveVolume(channel, voices_[v].volume));
}

void SdlAudio::SetChannelMuted(int channel, bool muted) {
    if (!ValidChannel(channel, "channel mute")) return;
    channelMuted_[channel] = muted;
    if (!open_) return;
    for (int v = 1; v <= VOICES; ++v)
        if (voices_[v].channel == channel && Mix_Playing(v))
            Mix_Volume(v, EffectiveVolume(channel, voices_[v].volume));
}

void SdlAudio::PlayMusic(const std::string& clip) {
    // An unknown name leaves the current music running, and keeps StartMusic's lookup from adding
    // an empty entry.
    if (!KnownClip(clip, "music")) return;
    musicClip_ = clip;
    musicPlaying_ = true;
    StartMusic();
}

void SdlAudio::StartMusic() {
    if (!open_) return;
    Mix_HaltChannel(MUSIC_VOICE);
    Mix_Chunk* chunk = clips_[musicClip_];
    if (!chunk) return;
    Mix_Volume(MUSIC_VOICE, MixerVolume(musicVolume_));
    if (Mix_PlayChannel(MUSIC_VOICE, chunk, -1) < 0)
        Log::Warn("music \"{}\" cannot play: {}", musicClip_, Mix_GetError());
}

void SdlAudio::StopMusic() {
    // Cleared even without a device; otherwise a later AddClip of this clip would start the music
    // again.
    musicPlaying_ = false;
    if (open_) Mix_HaltChannel(MUSIC_VOICE);
}

void SdlAudio::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    if (open_) Mix_Volume(MUSIC_VOICE, MixerVolume(musicVolume_));
}

}  // namespace platform
