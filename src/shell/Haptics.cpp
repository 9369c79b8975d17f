/*
 * Sends each pulse through the scene of the last attached owner, dropping it silently when the
 * switch is off or the owner, backend or haptics is missing.
 */
#include "shell/Haptics.h"

#include "platform/Scene.h"

void Haptics::Attach(const platform::Object& owner) {
    owner_ = platform::Handle<const platform::Object>(&owner);
}

void Haptics::Pulse(platform::HapticPulse kind) {
    if (!enabled) return;
    const platform::Object* owner = owner_.Get();
    if (!owner) return;
    platform::Backend* backend = owner->GetScene().GetBackend();
    if (backend && backend->haptics) backend->haptics->Pulse(kind);
}
