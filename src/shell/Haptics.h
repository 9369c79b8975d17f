#pragma once
// The haptic service: short pulses of the kinds the game uses, sent to the
// backend's haptics. The class-wide switch is the player's vibration setting
// (stored as "vibration_enabled"; the vibration toggle applies it at start-up):
// while it is off no pulse of any kind is produced.
#include "platform/Backend.h"
#include "platform/Handle.h"
#include "platform/Object.h"

class Haptics {
  public:
    static constexpr const char* KEY = "vibration_enabled";

    Haptics() = delete;

    static inline bool enabled = true;

    // Pulses go to the backend of `owner`'s scene for as long as `owner` lives,
    // so a pulse never reaches a backend that has gone with its scene.
    static void Attach(const platform::Object& owner);

    static void Selection() { Pulse(platform::HapticPulse::Selection); }
    static void Light() { Pulse(platform::HapticPulse::Light); }
    static void Medium() { Pulse(platform::HapticPulse::Medium); }
    static void Success() { Pulse(platform::HapticPulse::Success); }
    static void Warning() { Pulse(platform::HapticPulse::Warning); }
    static void Heavy() { Pulse(platform::HapticPulse::Heavy); }
    static void Failure() { Pulse(platform::HapticPulse::Failure); }
    static void Pulse(platform::HapticPulse kind);

  private:
    static inline platform::Handle<const platform::Object> owner_;
};
