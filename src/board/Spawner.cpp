/*
 * Sells pieces and builds them on the board. Buy makes all its checks first (index, balance, free
 * cell), so a refused purchase leaves the board, the price and the balance as they were.
 * SpawnWeapon and SpawnCrate also work without a purchase, so they check index and cell again and
 * return null with a warning. Neither looks at whether the cell is already occupied: that is up to
 * the caller.
 */
#include "board/Spawner.h"

#include <algorithm>

#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "board/MilitaryCrate.h"
#include "board/Weapon.h"
#include "economy/CurrencyController.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "shell/ConfigController.h"
#include "shell/Haptics.h"
#include "shell/HomeServices.h"
#include "shell/Toast.h"
#include "store/Const.h"
#include "store/Utils.h"

using Dravik::Utils;
using platform::Log;

Spawner::Spawner(platform::Object& owner, HomeServices& home) : owner_(owner), home_(home) {}

bool Spawner::IsWeaponIndex(int index, const char* operation) const {
    // The size is cast to int so that the comparison stays signed.
    if (index >= 0 && index < static_cast<int>(home_.weaponTemplates.size())) return true;
    Log::Warn("{}: no weapon with index {} (there are {} levels)", operation, index,
              home_.weaponTemplates.size());
    return false;
}

bool Spawner::Buy(int index, bool hasBox) {
    if (!IsWeaponIndex(index, "CheckAndSpawnNewWeapon")) return false;
    const bool coins = Utils::IsCoinPriced(index);
    const int currency = coins ? CurrencyController::COIN : CurrencyController::RUBY;
    const float price = coins ? Utils::GetPrice(index) : Utils::GetPriceRuby(index);
    const float balance = CurrencyController::GetBalance(currency);
    if (balance < price) {
        // Short of coins is the helicopter's cue (rubies never call it).
        if (coins) onShortOfCoins.Raise(balance);
        if (Toast::instance)
            Toast::instance->ShowMessage(coins ? "Not enough coins!" : "Not enough rubies!", 2);
        return false;
    }
    // A cell holding an unopened crate counts as taken, since IsEmpty looks for a piece of either
    // kind.
    MergingPlace* place = home_.mergingManager ? home_.mergingManager->GetEmptyPlace() : nullptr;
    if (!place) {
        if (Toast::instance) Toast::instance->ShowMessage("No more place left!", 2);
        return false;
    }
    // The piece and the new price go in first, so the debit's write to disk
    // carries all three at once: a crash never keeps the money without the
    // weapon, or the weapon at the old price.
    if (hasBox) {
        SpawnCrate(index, place);
    } else {
        SpawnWeapon(index, place, false, -1, false);
    }
    const GameConfig& config = ConfigController::Config();
    // A coin price is multiplied by a factor, a ruby price goes up by a fixed amount.
    if (coins) {
        Utils::SetPrice(index, price * (1 + config.priceIncreasePercent / 100));
    } else {
        Utils::SetPriceRuby(index, price + config.priceRubyIncrease);
    }
    // The debit takes the price read at the start, not the raised one just stored.
    CurrencyController::DebitBalance(currency, price);
    return true;
}

// A durability of -1 asks for a full weapon. With a maxDurability of 8, a value of 12 becomes 8
// and -5 becomes 0.
Weapon* Spawner::SpawnWeapon(int weaponIndex, MergingPlace* cell, bool scaleUp, int durability, bool parked) {
    if (!IsWeaponIndex(weaponIndex, "SpawnAWeapon")) return nullptr;
    if (!cell) {
        Log::Warn("SpawnAWeapon: no cell for weapon index {}", weaponIndex);
        return nullptr;
    }
    // A parked weapon hangs under emptyParent, so the cell's GetWeapon does not find it. Without
    // an emptyParent it goes into the cell after all.
    platform::Object* parent =
        parked && home_.emptyParent ? home_.emptyParent : static_cast<platform::Object*>(cell);
    auto* weapon =
        owner_.GetScene().Create<Weapon>(parent, home_.weaponTemplates[static_cast<size_t>(weaponIndex)]);
    weapon->localPosition = {};
    weapon->localScale = {Weapon::BOARD_SCALE, Weapon::BOARD_SCALE, Weapon::BOARD_SCALE};
    // Set for a parked weapon too: a drop that finds no target snaps back to this cell.
    weapon->mergingPlace = cell;
    // A record from disk may say anything: a weapon never holds more shots
    // than its template gives it.
    weapon->durability =
        durability == -1 ? weapon->maxDurability : std::clamp(durability, 0, weapon->maxDurability);
    // MergeDone replaces the landing bounce from OnCreated with a larger pop, starting at 0.3 of
    // full size.
    if (scaleUp) {
        weapon->PlayAnimation("MergeDone");
        weapon->PlaySparkle();
        Haptics::Light();
    }
    weapon->isMerging = false;
    return weapon;
}

MilitaryCrate* Spawner::SpawnCrate(int weaponIndex, MergingPlace* cell) {
    if (!IsWeaponIndex(weaponIndex, "SpawnACrate")) return nullptr;
    if (!cell) {
        Log::Warn("SpawnACrate: no cell for weapon index {}", weaponIndex);
        return nullptr;
    }
    auto* crate = owner_.GetScene().Create<MilitaryCrate>(cell);
    crate->localPosition = {};
    crate->localScale = {1, 1, 1};
    // Until this call the crate has no mergePlace, and opening it would destroy it without leaving
    // a weapon.
    crate->SetUpCrate(weaponIndex, cell);
    return crate;
}
