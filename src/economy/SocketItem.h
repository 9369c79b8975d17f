#pragma once
// One socket level on sale in the career dialog: row r sells socket level
// r + 2 for SOCKET_LEVEL_PRICES[r] speed points. It shows "OWNED" once the
// stored socket level has reached it, the price with a buy button when it is
// the next level up, and no price for the levels beyond.
#include <array>
#include <string>

#include "platform/Multicast.h"
#include "platform/Object.h"

namespace platform {
class Label;
class Sprite;
}  // namespace platform
class MyButton;

class SocketItem : public platform::Object {
  public:
    enum State { Owned = 0, Buyable = 1, Later = 2 };
    static constexpr platform::Vec2 SIZE{960, 146};
    static constexpr platform::Vec2 BUTTON_SIZE{280, 110};
    static constexpr const char* OWNED_TEXT = "OWNED";
    // A socket level was bought: the figures that carry its multiplier change.
    static inline Multicast<> onLevelBought;

    explicit SocketItem(int row);

    platform::Sprite* currency = nullptr;
    platform::Label* price = nullptr;
    std::array<std::string, 3> buttonSprites{"button_grey", "button_green", "button_grey"};
    MyButton* buyBtn = nullptr;

    int Row() const { return row_; }
    int Level() const { return row_ + 2; }
    State GetState() const { return state_; }
    bool IsBuyable() const { return usable_; }

    // Shows the row in one of its three states for the stored socket level.
    void Refresh();
    // Sells the level when it is the next one and the speed points cover it.
    void BuyClick();

    void OnCreated() override;

    // Which state a row is in for a socket level.
    static State StateFor(int row, int socketLevel);

  private:
    int row_;
    State state_ = Later;
    bool usable_ = false;
};
