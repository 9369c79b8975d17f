#pragma once
// Coins tumbling down the screen while it is switched on: the celebration of
// the offline earnings panel and of the speed boost. Over a panel it draws
// just above the dimmed backdrop and below the card; over the home screen it
// falls behind the counters and the bars, whose figures must stay readable.
#include <vector>

#include "platform/Object.h"

namespace platform {
class Sprite;
}

class CoinRain : public platform::Object {
  public:
    static constexpr int COINS = 26;
    static constexpr int DRAW_ORDER = 150;
    static constexpr int HOME_DRAW_ORDER = 35;  // under the per-second totals, the counters and the bars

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
    void SetOrder(int order);
    std::vector<Drop> drops_;
    unsigned seed_ = 12345;
};
