/*
 * Turns a kind of pulse into a strength and a length and plays it on the one device held open.
 * Each pulse first goes through FindDevice, which keeps the current device or, when the device
 * count has changed, scans for another, controllers before haptic devices. A device that refuses a
 * rumble is closed at once. In a web build the length alone is used, to vibrate through the page.
 */
#include "platform/sdl/SdlHaptics.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

#include <SDL.h>

#include "platform/Log.h"
#include "platform/sdl/SdlSystem.h"

namespace platform {
namespace {

struct Strength {
    float amount;  // 0..1
    Uint32 milliseconds;
};

Strength StrengthOf(HapticPulse kind) {
    switch (kind) {
        case HapticPulse::Selection:
            return {0.25f, 15};
        case HapticPulse::Light:
            return {0.35f, 20};
        case HapticPulse::Medium:
            return {0.55f, 35};
        case HapticPulse::Success:
            return {0.65f, 60};
        case HapticPulse::Warning:
            return {0.75f, 90};
        case HapticPulse::Heavy:
            return {0.9f, 60};
        case HapticPulse::Failure:
            return {1.f, 140};
    }
    return {0.5f, 30};
}

}  // namespace

SdlHaptics::SdlHaptics(std::shared_ptr<SdlSystem> system) : system_(std::move(system)) {}

SdlHaptics::~SdlHaptics() {
    Close();
}

// Clearing both pointers makes a second call harmless and lets FindDevice look again.
void SdlHaptics::Close() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (haptic_) SDL_HapticClose(haptic_);
    controller_ = nullptr;
    haptic_ = nullptr;
}

bool SdlHaptics::FindDevice() {
    // Only a controller is checked for being unplugged; a haptic device is let go when playing on
    // it fails.
    if (controller_ && !SDL_GameControllerGetAttached(controller_)) Close();
    if (controller_ || haptic_) return true;
    // Counting devices is cheap; opening them is not, so only on a change.
    const int devices = SDL_NumJoysticks() + SDL_NumHaptics();
    // devicesSeen_ starts at -1, which no sum of counts from a working SDL equals, so the first
    // pulse scans.
    if (devices == devicesSeen_) return false;
    devicesSeen_ = devices;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            if (SDL_GameControllerHasRumble(c)) {
                controller_ = c;
                Log::Info("rumble on {}",
                          SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "a controller");
                return true;
            }
            SDL_GameControllerClose(c);
        }
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        if (SDL_Haptic* h = SDL_HapticOpen(i)) {
            // SDL needs the rumble set up before it can be played, so a device that fails here is
            // closed and the next one tried.
            if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
                haptic_ = h;
                return true;
            }
            SDL_HapticClose(h);
        }
    }
    return false;
}

void SdlHaptics::Pulse(HapticPulse kind) {
#ifdef __EMSCRIPTEN__
    // A phone's browser vibrates the phone; SDL sees no rumble device there.
    web::Vibrate(static_cast<int>(StrengthOf(kind).milliseconds));
    return;
#endif
    if (!FindDevice()) return;
    const Strength s = StrengthOf(kind);
    if (controller_) {
        // Scales 0..1 to the motors' 16-bit range: 0.25 gives 16383 and 1 gives 65535. The haptic
        // call below takes the fraction as it is.
        const auto motor = static_cast<Uint16>(s.amount * 0xffff);
        if (SDL_GameControllerRumble(controller_, motor, motor, s.milliseconds) != 0) Close();
    } else if (haptic_ && SDL_HapticRumblePlay(haptic_, s.amount, s.milliseconds) != 0) {
        Close();
    }
}

}  // namespace platform
