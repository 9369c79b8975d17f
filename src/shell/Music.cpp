/*
 * Plays one background track at a time and moves between tracks by fading out, swapping the clip
 * and returning to full volume. Play records the wanted track in pendingType_ and starts the
 * ChangeTrack sequence, which reads it only after the fade. The stored on/off setting decides
 * whether a clip really starts, while the chosen track is remembered either way.
 */
#include "shell/Music.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "store/CPrefStore.h"

Music::Music() : Object("music") {}

Music::~Music() = default;

void Music::OnCreated() {
    instance = this;
    SetVolume(1);
    // Made once and reused: Play resets it when an earlier run has finished.
    change_ = std::make_unique<platform::Sequence>(*this, [this] { return ChangeTrack(); });
    GetScene().Dump().Add(*this, "music", [this] {
        return nlohmann::json{
            {"track", TypeName(currentType)}, {"volume", volume_}, {"playing", IsPlaying()}};
    });
}

void Music::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

platform::Audio* Music::GetAudio() const {
    platform::Backend* backend = GetScene().GetBackend();
    return backend ? backend->audio.get() : nullptr;
}

bool Music::IsPlaying() const {
    const platform::Audio* audio = GetAudio();
    return audio && audio->IsMusicPlaying();
}

bool Music::IsChanging() const {
    return change_ && change_->IsRunning();
}

void Music::Play(Type type) {
    if (type == Type::None) return;
    if (IsChanging()) {
        // One change at a time: a request during the fade only changes where
        // it ends, so the last request wins (a boost that starts and ends
        // within the fade leaves the main track on, not the boost track).
        pendingType_ = type;
        return;
    }
    // The same track is let through when nothing is playing, which is how UpdateSetting restarts
    // it after the music was switched off.
    if (type == currentType && IsPlaying()) return;
    pendingType_ = type;
    if (change_->IsFinished()) change_->Reset();
    change_->Start();
}

platform::Routine Music::ChangeTrack() {
    // Each step lowers the volume and then waits, so the fade spans several frames and
    // pendingType_ may change meanwhile.
    while (volume_ >= FADE_FLOOR) {
        SetVolume(std::max(0.f, volume_ - FADE_STEP));
        co_await platform::WaitSeconds{FADE_INTERVAL};
    }
    if (pendingType_ == currentType && IsPlaying()) {
        // Asked back for the track that was fading out: it simply goes on.
        SetVolume(1);
        co_return;
    }
    Stop();
    // Recorded even when music is disabled, so switching it on later starts the track asked for
    // last.
    currentType = pendingType_;
    if (IsEnabled()) {
        // The type's value is the index into musicClips. A missing or empty entry leaves silence,
        // as the old track has already been stopped.
        const auto index = static_cast<size_t>(currentType);
        if (index < musicClips.size() && !musicClips[index].empty()) {
            if (platform::Audio* audio = GetAudio()) audio->PlayMusic(musicClips[index]);
        } else {
            platform::Log::Warn("no music clip for {}", TypeName(currentType));
        }
    }
    // Reached even when no clip started, so the volume never stays at the faded level and the next
    // change fades from full.
    SetVolume(1);
}

void Music::Stop() {
    if (platform::Audio* audio = GetAudio()) audio->StopMusic();
}

void Music::SetVolume(float volume) {
    volume_ = volume;
    if (platform::Audio* audio = GetAudio()) audio->SetMusicVolume(volume);
}

bool Music::IsEnabled() {
    return CPrefStore::GetBool(KEY, true);
}

void Music::SetEnabled(bool enabled, bool updateMusic) {
    CPrefStore::SetBool(KEY, enabled);
    // With updateMusic false, or no live instance, only the preference changes; what is playing
    // goes on.
    if (updateMusic && instance) instance->UpdateSetting();
}

void Music::UpdateSetting() {
    if (IsEnabled()) {
        // Before a first track is chosen this is None, which Play ignores.
        Play(currentType);
    } else {
        Stop();
    }
}

const char* Music::TypeName(Type type) {
    switch (type) {
        case Type::None:
            return "None";
        case Type::MainMusic:
            return "MainMusic";
        case Type::SpeedX2:
            return "SpeedX2";
    }
    return "?";
}
