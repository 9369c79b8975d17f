#pragma once
// The statistics page of the career dialog: the highest weapon reached, the
// level (the wall level), the coins earned in total and the earnings per
// second as the home screen shows them, which follow the speed boost while
// the page is open.
#include "platform/Object.h"

namespace platform {
class Label;
class Sprite;
}  // namespace platform
class TrimNumberText;

class StatsInfo : public platform::Object {
  public:
    StatsInfo() : Object("stats") {}

    platform::Sprite* unlockedWeapon = nullptr;
    platform::Label* levelTxt = nullptr;
    TrimNumberText* earningPerSecondTxt = nullptr;
    TrimNumberText* totalEarningTxt = nullptr;
    platform::Label* medalsTxt = nullptr;  // the breach's medals and what they add
    bool hasSpeedX2 = false;

    void UpdateInfo();
    // The earnings per second with the socket multiplier and the boost.
    static float EarningPerSecond();

    void OnCreated() override;
    void FixedUpdate(float dt) override;

  private:
    void WriteEarningPerSecond();
};
