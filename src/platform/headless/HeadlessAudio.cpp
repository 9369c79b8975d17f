/*
 * Applies audio calls to plain volume, mute and music state and keeps a log of them. The methods
 * that change something pass the call to Record first and check the channel or clip afterwards, so
 * a refused call still shows up in the log while the state stays as it was. Queries for volume,
 * mute and music read that state and not the log, so trimming or clearing the log does not affect
 * them.
 */
#include "platform/headless/HeadlessAudio.h"

#include <algorithm>
#include <utility>

#include "platform/Log.h"

namespace platform {

// The trim comes before the append, so the log never exceeds MAX_CALLS: a call that finds 8192
// entries drops the oldest 4096 and leaves 4097. Positions and references taken from Calls()
// earlier do not survive that.
void HeadlessAudio::Record(AudioCall call) {
    // A long headless run (the bot, the load test) plays a sound every few
    // frames for hours: only the recent calls are kept, which is all any
    // test looks at.
    if (calls_.size() >= MAX_CALLS) calls_.erase(calls_.begin(), calls_.begin() + MAX_CALLS / 2);
    calls_.push_back(std::move(call));
}

HeadlessAudio::HeadlessAudio() {
    // The array has no initialiser of its own, so without this the volumes would start
    // indeterminate.
    channelVolume_.fill(1);
}

void HeadlessAudio::AddClip(const SoundClip& clip) {
    Record({.kind = AudioCall::Kind::AddClip, .clip = clip.name});
    clips_[clip.name] = clip.samples.size();
    warnedClips_.erase(clip.name);
}

// Unknown clips and channels are the caller's fault: they are recorded, warned
// about (a clip once) and change nothing, exactly as on the SDL backend.
bool HeadlessAudio::ValidChannel(int channel, const char* what) const {
    if (channel >= 0 && channel < EFFECT_CHANNELS) return true;
    Log::Warn("{}: no effect channel {}", what, channel);
    return false;
}

bool HeadlessAudio::KnownClip(const std::string& clip, const char* what) {
    if (HasClip(clip)) return true;
    // insert reports true only for a name not yet in the set, which limits the warning to one per
    // clip.
    if (warnedClips_.insert(clip).second) Log::Warn("{}: no sound clip \"{}\"", what, clip);
    return false;
}

void HeadlessAudio::PlayEffect(const std::string& clip, int channel, float volume) {
    // The channel's state is copied into the entry, so later volume or mute changes do not rewrite
    // it. Both getters check the range, so channel -1 is logged with volume 0 and muted.
    Record({.kind = AudioCall::Kind::PlayEffect,
            .clip = clip,
            .channel = channel,
            .volume = volume,
            .channelVolume = ChannelVolume(channel),
            .muted = IsChannelMuted(channel)});
    // A bad channel ends the check here, so the clip is then neither looked up nor warned about.
    if (ValidChannel(channel, "effect")) KnownClip(clip, "effect");
}

void HeadlessAudio::SetChannelVolume(int channel, float volume) {
    Record({.kind = AudioCall::Kind::SetChannelVolume, .channel = channel, .volume = volume});
    // The log keeps the volume as asked for and the state keeps it clamped: 1.5 is logged as 1.5
    // and stored as 1.
    if (ValidChannel(channel, "channel volume")) channelVolume_[channel] = std::clamp(volume, 0.f, 1.f);
}

void HeadlessAudio::SetChannelMuted(int channel, bool muted) {
    Record({.kind = AudioCall::Kind::SetChannelMuted, .channel = channel, .muted = muted});
    if (ValidChannel(channel, "channel mute")) channelMuted_[channel] = muted;
}

void HeadlessAudio::PlayMusic(const std::string& clip) {
    Record({.kind = AudioCall::Kind::PlayMusic, .clip = clip});
    // An unknown clip leaves the previous music, playing or not, untouched.
    if (!KnownClip(clip, "music")) return;
    musicClip_ = clip;
    musicPlaying_ = true;
}

void HeadlessAudio::StopMusic() {
    Record({.kind = AudioCall::Kind::StopMusic});
    musicPlaying_ = false;
}

void HeadlessAudio::SetMusicVolume(float volume) {
    Record({.kind = AudioCall::Kind::SetMusicVolume, .volume = volume});
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
}

std::vector<AudioCall> HeadlessAudio::EffectsPlayed() const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : calls_)
        if (c.kind == AudioCall::Kind::PlayEffect) out.push_back(c);
    return out;
}

float HeadlessAudio::ChannelVolume(int channel) const {
    return channel >= 0 && channel < EFFECT_CHANNELS ? channelVolume_[channel] : 0.f;
}

bool HeadlessAudio::IsChannelMuted(int channel) const {
    return channel >= 0 && channel < EFFECT_CHANNELS ? channelMuted_[channel] : true;
}

}  // namespace platform
