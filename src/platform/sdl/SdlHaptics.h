#pragma once
// Rumble through SDL: a game controller's rumble motors, else a haptic device,
// else nothing at all. Devices can come and go, so a missing or unplugged one
// is looked for again when the number of joysticks changes.
#include <memory>

#include "platform/Backend.h"

struct _SDL_GameController;
struct _SDL_Haptic;

namespace platform {

class SdlSystem;

class SdlHaptics : public Haptics {
  public:
    explicit SdlHaptics(std::shared_ptr<SdlSystem> system);
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Pulse(HapticPulse kind) override;

  private:
    void Close();
    bool FindDevice();

    std::shared_ptr<SdlSystem> system_;
    _SDL_GameController* controller_ = nullptr;
    _SDL_Haptic* haptic_ = nullptr;
    int devicesSeen_ = -1;
};

}  // namespace platform
