#pragma once
// Coins tumbling down the screen while it is switched on: the celebration of
// the offline earnings panel and of the speed boost. It falls behind the
// counters, the per-second totals and the bars, whose figures must stay
// readable while it rains, and behind any panel.
#include <vector>

#include "platform/Object.h"

namespace platform {
class Sprite;
}

class CoinRain : public platform::Object {
  public:
    static constexpr int COINS = 26;
    static constexpr int DRAW_ORDER = 35;  // under the per-second totals (40), the counters and the bars (50)

    CoinRain() : Object("coin-rain") {}

    void OnCreated() override;
    void OnEnable() override;
    void Update(float dt) override;

  private:
    struct Drop {
        platform::Sprite* sprite;
        float speed;  // canvas pixels per second
        float spin;   // degrees per second
    };
    void Scatter(Drop& drop, bool anywhere);
    std::vector<Drop> drops_;
    unsigned seed_ = 12345;
};
