#pragma once
// The one place that knows the key, type and default of every piece of
// player progress. Nothing is cached: each getter reads the preference store
// and each setter writes it at once, so every part of the game sees the same
// value.
#include <string>
#include <vector>

namespace Dravik {

class Utils {
  public:
    Utils() = delete;

    // Coin price of weapon index 0; index i defaults to BASE_PRICE x 4^i.
    static inline float BASE_PRICE = 50;
    // The content's own price of each weapon index before its first purchase
    // (0 or past the end: the rule above). Set when the weapons are loaded.
    static inline std::vector<float> FIRST_PRICES;

    static int GetNumOfPlaces();
    static void SetNumOfPlaces(int number);

    // Prices by zero-based weapon index.
    static float GetPrice(int index);
    static void SetPrice(int index, float newPrice);
    static float GetPriceRuby(int index);
    static void SetPriceRuby(int index, float newPrice);
    // Whether the weapon index is bought with coins (else rubies).
    static bool IsCoinPriced(int index);
    // Coins the trash pays for a weapon of the level: half of what it would
    // cost to make again from the buy button today, never more than half its
    // own price. A level k above the buy button's is 2^k bought weapons, so
    // buying, merging and selling can never pay more than it cost.
    static float TrashRefund(int level);
    // The first ruby-priced index once the given weapon level is unlocked.
    static int RubyWeaponIndexFor(int unlockedLevel) { return unlockedLevel - 3; }

    static int GetCurrentWeaponIndex();
    static void SetCurrentWeaponIndex(int index);
    static int GetUnlockedWeaponLevel();
    static void SetUnlockedWeaponLevel(int level);
    static int GetUnlockedSocketLevel();
    static void SetUnlockedSocketLevel(int level);
    // What the socket level bought multiplies every socket's earnings by.
    static float SocketMultiplier();
    static int GetPlayerLevel();
    static void SetPlayerLevel(int level);
    static int GetXPPoint();
    static void SetXPPoint(int point);
    static int GetPassLevelPoint();
    static void SetPassLevelPoint(int point);
    static int GetWallLevel();
    static void SetWallLevel(int num);
    // 0 stands for a full wall.
    static float GetWallHealth();
    static void SetWallHealth(float num);
    static int GetSpeedWatchCount();
    static void SetSpeedWatchCount(int num);
    static int GetWheelWatchCount();
    static void SetWheelWatchCount(int num);

    // The daily reset: the day number is taken in single precision, so it
    // turns up to about 84 s before local midnight at present-day dates.
    static void SetLastPlayedDay();
    static bool IsNewDay();

    // Guide progress. The flag setters store true; there is no way back.
    static int GetBuyedWeapon();
    static void SetBuyedWeapon(int num);
    static bool GetMergedWeapon();
    static void SetMergedWeapon();
    static bool GetShootWeapon();
    static void SetShootWeapon();
    static bool GetSocketPanel();
    static void SetSocketPanel();
    static bool GetReloadWeapon();
    static void SetReloadWeapon();
    static bool GetLockedSocket();
    static void SetLockedSocket();
    static bool GetShopUnlock();
    static void SetShopUnlock();
    static bool GetSpeedUpButton();
    static void SetSpeedUpButton();
    static bool GetSpeedUpUnlock();
    static void SetSpeedUpUnlock();
    static bool GetHelicopterUnlock();
    static void SetHelicopterUnlock();
    static bool GetWheelOfFortuneButton();
    static void SetWheelOfFortuneButton();
    static bool GetWheelOfFortuneUnlock();
    static void SetWheelOfFortuneUnlock();
    // The guide is over from the first wheel spin bought.
    static bool IsGuideDone();

    // Timed states, stored as the moment they end.
    static bool IsSpeedX2();
    static bool IsSlotActive();

  private:
    static int Today();
    static std::string PriceKey(int index) { return "weapon_price_" + std::to_string(index); }
    static std::string RubyPriceKey(int index) { return "weapon_price_ruby_" + std::to_string(index); }
};

}  // namespace Dravik
