/*
 * Turns button and effect types into clip names for the backend's audio, and copies the stored
 * switch onto both channels. The clip lists must be filled before playing: an index past their end
 * only logs a warning.
 */
#include "shell/Sound.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "store/CPrefStore.h"

Sound::Sound() : Object("sound") {}

void Sound::OnCreated() {
    instance = this;
    UpdateSetting();
}

void Sound::Start() {
    UpdateSetting();
}

void Sound::OnDestroyed() {
    // Clears the pointer only while it still names this object, so a late teardown cannot drop a
    // newer Sound.
    if (instance == this) instance = nullptr;
}

platform::Audio* Sound::GetAudio() const {
    platform::Backend* backend = GetScene().GetBackend();
    return backend ? backend->audio.get() : nullptr;
}

void Sound::PlayButton(Button type) {
    const auto index = static_cast<size_t>(type);
    if (index >= buttonClips.size()) {
        platform::Log::Warn("no button clip {}", index);
        return;
    }
    if (platform::Audio* audio = GetAudio()) audio->PlayEffect(buttonClips[index], audioSource, 1);
}

void Sound::Play(Others type, float volume) {
    const auto index = static_cast<size_t>(type);
    if (index >= otherClips.size()) {
        platform::Log::Warn("no effect clip {}", index);
        return;
    }
    if (platform::Audio* audio = GetAudio()) {
        // PlayButton shares this channel and sets no volume of its own.
        audio->SetChannelVolume(audioSource, volume);
        audio->PlayEffect(otherClips[index], audioSource, 1);
    }
}

bool Sound::IsEnabled() {
    return CPrefStore::GetBool(KEY, true);
}

void Sound::SetEnabled(bool enabled) {
    // Store first: UpdateSetting reads the switch back from the store.
    CPrefStore::SetBool(KEY, enabled);
    if (instance) instance->UpdateSetting();
}

void Sound::UpdateSetting() {
    platform::Audio* audio = GetAudio();
    if (!audio) return;
    const bool muted = IsMuted();
    audio->SetChannelMuted(audioSource, muted);
    audio->SetChannelMuted(loopAudioSource, muted);
}
