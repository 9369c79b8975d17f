#pragma once
// The haptics of the headless backend: records each pulse in order.
#include <vector>

#include "platform/Backend.h"

namespace platform {

class HeadlessHaptics : public Haptics {
  public:
    HeadlessHaptics() = default;
    HeadlessHaptics(const HeadlessHaptics&) = delete;
    HeadlessHaptics& operator=(const HeadlessHaptics&) = delete;

    void Pulse(HapticPulse kind) override { pulses_.push_back(kind); }

    const std::vector<HapticPulse>& Pulses() const { return pulses_; }
    void Clear() { pulses_.clear(); }

  private:
    std::vector<HapticPulse> pulses_;
};

}  // namespace platform
