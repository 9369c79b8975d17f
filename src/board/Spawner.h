#pragma once
// Puts new pieces on the board: a weapon or a crate of a given level on a
// cell, and the purchase of one (price check, the piece, the new price and
// the debit, in the order that keeps a crash from losing either side).
#include "platform/Multicast.h"
#include "platform/Object.h"

class HomeServices;
class MergingPlace;
class MilitaryCrate;
class Weapon;

class Spawner {
  public:
    // `owner`'s scene gets the pieces; `home` gives the templates and the board.
    Spawner(platform::Object& owner, HomeServices& home);

    // Argument: the coins the player has, short of a weapon's price.
    static inline Multicast<float> onShortOfCoins;

    // Buys the weapon of `index` (in a crate when `hasBox`) onto a free cell.
    // False, with a toast saying why, when it is not affordable or no cell is free.
    bool Buy(int index, bool hasBox);
    // A weapon on `cell`; `parked` keeps it off the board (it is bound for a socket).
    Weapon* SpawnWeapon(int weaponIndex, MergingPlace* cell, bool scaleUp, int durability, bool parked);
    MilitaryCrate* SpawnCrate(int weaponIndex, MergingPlace* cell);

  private:
    // False, with a warning naming the operation, for an index outside the templates.
    bool IsWeaponIndex(int index, const char* operation) const;

    platform::Object& owner_;
    HomeServices& home_;
};
