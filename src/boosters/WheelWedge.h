#pragma once
// One wedge of the wheel of fortune and what it pays. Every prize grows with
// the player: coins are what a weapon a few levels above the buy button earns
// over its whole durability, crates hold such a weapon, boost time is fixed.
#include <string>

enum class WedgeTypes : int { None = 0, Currency = 1, Speed = 2, Crate = 3 };

struct WheelWedge {
    WedgeTypes wedgeType = WedgeTypes::None;
    // Currency and Crate: weapon levels above the buy button's weapon; Speed: seconds of boost.
    int quantity = 0;

    void CollectPrizes() const;

    // The weapon index a Currency or Crate wedge pays from, kept within the
    // weapon table: past the top level the top level pays.
    int PrizeWeaponIndex() const;
    // The coins a Currency wedge pays right now.
    float CoinPrize() const;
    // What the wedge shows on the wheel ("1.2<b>K</b>", "5 min", ...).
    std::string Caption() const;

    static const char* TypeName(WedgeTypes type);
};
