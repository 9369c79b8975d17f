#pragma once
// One row of the weapon shop: the weapon's picture (or its locked
// silhouette), its damage and earnings per second and its durability, and a
// buy button with the price in coins or rubies. The button can be used only
// when the level is offered and the balance covers the price.
#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/Object.h"

namespace platform {
class Sprite;
}
class MyButton;
class TrimNumberText;

class WeaponItem : public platform::Object {
  public:
    static constexpr platform::Vec2 SIZE{960, 176};
    static constexpr platform::Vec2 BUTTON_SIZE{260, 120};

    explicit WeaponItem(int index);

    platform::Sprite* weapon = nullptr;
    platform::Sprite* currency = nullptr;
    TrimNumberText* price = nullptr;
    TrimNumberText* dpsText = nullptr;
    TrimNumberText* durabilityText = nullptr;
    TrimNumberText* epsText = nullptr;
    std::string greenBtn = "button_green";
    std::string lockBtn = "button_grey";
    std::string coinSprite = "coin";
    std::string rubySprite = "ruby";
    MyButton* buyBtn = nullptr;
    MyButton* buyBtnImage = nullptr;  // the same button: its picture shows the offer

    void UpdateWeaponItem(bool visible, int index);
    void SetWeaponStats(float dps, int durability, float eps);
    void SetLockedWeaponStats();

    // Whether the buy button can be used right now.
    bool IsBuyable() const { return buyable_; }
    bool IsRubyPriced() const { return rubyPriced_; }
    // The row is scrolled out of the shop's window: its button takes no touch.
    void SetClipped(bool clipped);

    void OnCreated() override;

  private:
    void ApplyButtonState();
    int index_;
    platform::Sprite* lock_ = nullptr;  // on the button of a level not yet offered
    bool buyable_ = false;
    bool rubyPriced_ = false;
    bool clipped_ = false;
};
