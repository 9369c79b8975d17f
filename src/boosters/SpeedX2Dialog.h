#pragma once
// The speed-boost panel: 3 rubies, or one of three daily videos, buy
// speedX2Duration seconds of double-speed fire. Boost time stacks: every
// activation adds to what is left. The boost itself is one stored end time
// (the "speed_x2" action), so it keeps running, and ends, while the game is
// closed; this panel only shows the time left and sells more.
#include "boosters/BoosterPanel.h"
#include "platform/Multicast.h"

namespace platform {
class Label;
class Shape;
}  // namespace platform
class RewardedVideoButton;
class UiButton;

class SpeedX2Dialog : public BoosterPanel {
  public:
    static constexpr const char* ACTION = "speed_x2";
    // The guide's first boost bought.
    static inline Multicast<> onFirstBoost;
    static constexpr float BAR_WIDTH = 485;
    static constexpr float BAR_HEIGHT = 39;
    // The bar is full from this many activations' worth of time left.
    static constexpr int FULL_BAR_ACTIVATIONS = 8;

    SpeedX2Dialog();

    platform::Label* timer = nullptr;
    platform::Label* watchCountText = nullptr;
    platform::Shape* progress = nullptr;
    int watchCount = 0;

    UiButton* buyButton = nullptr;
    RewardedVideoButton* watchButton = nullptr;

    void ShowDialog();
    void BuySpeedX2();
    void WatchSpeedX2();
    void EarnSpeedX2(int duration);
    void ActivateSpeedX2();

    void ResetWatchCount();
    void SetWatchCount(int count);
    void SetWatchCount();

    void UpdateTime();

    // Seconds of boost left now (0 when none runs).
    static float Remaining();
    // "mm:ss" of the minutes and seconds components (the hours are not shown).
    static std::string FormatTime(float seconds);
    // The controller's seconds per activation.
    static int Duration();

    void OnCreated() override;
    void FixedUpdate(float dt) override;
    void RequestClose() override;

  private:
    void AddTime(int duration);
};
