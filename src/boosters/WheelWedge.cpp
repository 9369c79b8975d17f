/*
 * Turns a wedge's type and quantity into a prize and into the text on the wheel. Coins and crates
 * both start from PrizeWeaponIndex, which reads the player's current weapon on each call, so
 * captions and payouts follow progress without anything being stored here.
 */
#include "boosters/WheelWedge.h"

#include <algorithm>

#include "boosters/SpeedX2Dialog.h"
#include "economy/CurrencyController.h"
#include "economy/TrimNumberText.h"
#include "shell/HomeServices.h"
#include "store/CPrefStore.h"
#include "store/Utils.h"

int WheelWedge::PrizeWeaponIndex() const {
    const HomeServices* home = HomeServices::instance;
    const int levels = home ? static_cast<int>(home->weaponTemplates.size()) : 0;
    // An empty table has to be handled first: the upper limit below would be -1, and std::clamp
    // requires the lower limit not to exceed the upper.
    if (levels == 0) return -1;
    // With 10 levels and a quantity of 3, current index 5 gives 8, while index 8 gives 11 and is
    // held at 9.
    return std::clamp(Dravik::Utils::GetCurrentWeaponIndex() + quantity, 0, levels - 1);
}

float WheelWedge::CoinPrize() const {
    const int index = PrizeWeaponIndex();
    if (index < 0) return 0;
    // An index of 0 or more proves that HomeServices exists and its table has that entry, so
    // neither is checked again.
    const WeaponTemplate& t = HomeServices::instance->weaponTemplates[static_cast<size_t>(index)];
    return t.earnings * static_cast<float>(t.maxDurability);
}

void WheelWedge::CollectPrizes() const {
    HomeServices* home = HomeServices::instance;
    if (!home) return;
    switch (wedgeType) {
        case WedgeTypes::Currency:
            CurrencyController::CreditBalance(CurrencyController::COIN, CoinPrize());
            break;
        case WedgeTypes::Speed:
            if (home->speedX2Dialog) home->speedX2Dialog->EarnSpeedX2(quantity);
            break;
        case WedgeTypes::Crate:
            if (const int index = PrizeWeaponIndex(); index >= 0) home->SpawnBonusCrate(index);
            break;
        case WedgeTypes::None:
            break;
    }
}

std::string WheelWedge::Caption() const {
    switch (wedgeType) {
        case WedgeTypes::Currency: {
            const std::string plain = CPrefStore::FloatToText(CoinPrize());
            // When Shorten returns no value, the plain number is shown.
            return TrimNumberText::Shorten(plain).value_or(plain);
        }
        case WedgeTypes::Speed:
            // 300 reads "5 min", while 90 isn't a whole number of minutes and reads "90 s".
            return quantity % 60 == 0 ? std::to_string(quantity / 60) + " min"
                                      : std::to_string(quantity) + " s";
        case WedgeTypes::Crate:
            return "Crate";
        case WedgeTypes::None:
            return "Miss";
    }
    return {};
}

// These names are also what the wheel's content file is matched against, so changing one makes
// existing files fail to load.
const char* WheelWedge::TypeName(WedgeTypes type) {
    switch (type) {
        case WedgeTypes::None:
            return "None";
        case WedgeTypes::Currency:
            return "Currency";
        case WedgeTypes::Speed:
            return "Speed";
        case WedgeTypes::Crate:
            return "Crate";
    }
    return "None";
}
