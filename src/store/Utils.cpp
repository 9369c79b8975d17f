/*
 * Turns each piece of progress into a read or write of CPrefStore under a fixed key, with the
 * default a new player starts from. Setters pass their value on unchanged. Some methods work on
 * top of these reads: prices fall back to a formula, TrashRefund weighs two prices against each
 * other, SocketMultiplier looks up a table, and the day and timed checks compare the clock with a
 * stored moment. Key names must match those in StoredRanges and SaveRules, or a value loses its
 * range check.
 */
#include "store/Utils.h"

#include <algorithm>
#include <cmath>

#include "store/CPrefStore.h"
#include "store/CUtils.h"
#include "store/Const.h"

namespace Dravik {

// The default is the starting board, and also the lowest count StoredRanges accepts.
int Utils::GetNumOfPlaces() {
    return CPrefStore::GetInt("num_of_places", 4);
}
void Utils::SetNumOfPlaces(int number) {
    CPrefStore::SetInt("num_of_places", number);
}

// A stored price wins, then the content's own price, then the formula. ldexp by 2 x index
// multiplies by 4^index: with a base of 50, index 1 gives 200 and index 3 gives 3200.
float Utils::GetPrice(int index) {
    // 50 x 4^i is exact in single precision; the float text then cuts it to
    // 7 digits like a stored price (index 13 reads back as 3355442944).
    const bool listed =
        index >= 0 && static_cast<size_t>(index) < FIRST_PRICES.size() && FIRST_PRICES[index] > 0;
    return CPrefStore::GetFloat(PriceKey(index),
                                listed ? FIRST_PRICES[index] : std::ldexp(BASE_PRICE, 2 * index));
}
void Utils::SetPrice(int index, float newPrice) {
    CPrefStore::SetFloat(PriceKey(index), newPrice);
}

// Below INITIAL_COIN_LEVELS the default is zero or negative; IsCoinPriced counts those indexes as
// bought with coins.
float Utils::GetPriceRuby(int index) {
    // Integer division cuts toward zero: index 4 gives 0, 5 and 6 give 1.
    return CPrefStore::GetFloat(RubyPriceKey(index),
                                static_cast<float>((index - Const::INITIAL_COIN_LEVELS) / 2));
}
void Utils::SetPriceRuby(int index, float newPrice) {
    CPrefStore::SetFloat(RubyPriceKey(index), newPrice);
}

// Takes a one-based level, while prices go by zero-based index. With default prices and the buy
// button at index 0, level 3 is index 2: its own price is 800, but four bought pieces cost 4 x 50
// = 200, so the refund is 100.
float Utils::TrashRefund(int level) {
    const int index = level - 1;
    const float own = GetPrice(index);
    const int above = index - GetCurrentWeaponIndex();
    if (above <= 0) return own * 0.5f;
    // Doubling in double precision leaves room for a large step count; the minimum with the own
    // price brings the result back into float range.
    const double pieces = std::ldexp(static_cast<double>(GetPrice(GetCurrentWeaponIndex())), above);
    return static_cast<float>(std::min(static_cast<double>(own), pieces) * 0.5);
}

// The first test keeps the early indexes on coins however low RUBY_WEAPON_INDEX stands.
bool Utils::IsCoinPriced(int index) {
    return index <= Const::INITIAL_COIN_LEVELS || index < Const::RUBY_WEAPON_INDEX;
}

// Zero-based, unlike the unlocked weapon level below, which counts from 1.
int Utils::GetCurrentWeaponIndex() {
    return CPrefStore::GetInt("curr_weapon_index", 0);
}
void Utils::SetCurrentWeaponIndex(int index) {
    CPrefStore::SetInt("curr_weapon_index", index);
}
int Utils::GetUnlockedWeaponLevel() {
    return CPrefStore::GetInt("unlocked_weapon", 1);
}
void Utils::SetUnlockedWeaponLevel(int level) {
    CPrefStore::SetInt("unlocked_weapon", level);
}
int Utils::GetUnlockedSocketLevel() {
    return CPrefStore::GetInt("unlocked_socket", 1);
}
void Utils::SetUnlockedSocketLevel(int level) {
    CPrefStore::SetInt("unlocked_socket", level);
}
// Level 1 reads the first entry. The clamp keeps the lookup inside the table whatever level comes
// back.
float Utils::SocketMultiplier() {
    const auto& table = Const::SOCKET_INCREASE_PERCENT;
    const int level = std::clamp(GetUnlockedSocketLevel(), 1, static_cast<int>(table.size()));
    return table[static_cast<size_t>(level - 1)];
}
int Utils::GetPlayerLevel() {
    return CPrefStore::GetInt("player_level", 1);
}
void Utils::SetPlayerLevel(int level) {
    CPrefStore::SetInt("player_level", level);
}
int Utils::GetXPPoint() {
    return CPrefStore::GetInt("e_point", 0);
}
void Utils::SetXPPoint(int point) {
    CPrefStore::SetInt("e_point", point);
}
int Utils::GetPassLevelPoint() {
    return CPrefStore::GetInt("pass_level_point", 10);
}
void Utils::SetPassLevelPoint(int point) {
    CPrefStore::SetInt("pass_level_point", point);
}
int Utils::GetWallLevel() {
    return CPrefStore::GetInt("wall_level", 0);
}
void Utils::SetWallLevel(int num) {
    CPrefStore::SetInt("wall_level", num);
}
// An out-of-range stored value falls back to this default instead of the nearest bound, so it
// reads as a full wall.
float Utils::GetWallHealth() {
    return CPrefStore::GetFloat("wall_health", 0);
}
void Utils::SetWallHealth(float num) {
    CPrefStore::SetFloat("wall_health", num);
}
int Utils::GetSpeedWatchCount() {
    return CPrefStore::GetInt("speed_watch_count", 0);
}
void Utils::SetSpeedWatchCount(int num) {
    CPrefStore::SetInt("speed_watch_count", num);
}
int Utils::GetWheelWatchCount() {
    return CPrefStore::GetInt("wheel_watch_count", 0);
}
void Utils::SetWheelWatchCount(int num) {
    CPrefStore::SetInt("wheel_watch_count", num);
}

// Between 16384 and 32768 days a float moves in steps of 1/512 day, or 168.75 s, so a time within
// half a step of midnight rounds up to the next day. Stamp and comparison both go through here and
// so turn at the same moment.
int Utils::Today() {
    return static_cast<int>(std::floor(static_cast<float>(CUtils::GetCurrentTimeInDays())));
}
void Utils::SetLastPlayedDay() {
    CPrefStore::SetInt("last_played_day", Today());
}
// Stays true until SetLastPlayedDay stamps today. A clock set back to an earlier day does not
// count as a new one.
bool Utils::IsNewDay() {
    return Today() > CPrefStore::GetInt("last_played_day", 0);
}

int Utils::GetBuyedWeapon() {
    return CPrefStore::GetInt("buyed_weapon", 0);
}
void Utils::SetBuyedWeapon(int num) {
    CPrefStore::SetInt("buyed_weapon", num);
}
// This and the flags below read false until their setter has run once.
bool Utils::GetMergedWeapon() {
    return CPrefStore::GetBool("merged_weapon", false);
}
void Utils::SetMergedWeapon() {
    CPrefStore::SetBool("merged_weapon", true);
}
bool Utils::GetShootWeapon() {
    return CPrefStore::GetBool("shoot_weapon", false);
}
void Utils::SetShootWeapon() {
    CPrefStore::SetBool("shoot_weapon", true);
}
bool Utils::GetSocketPanel() {
    return CPrefStore::GetBool("socket_panel", false);
}
void Utils::SetSocketPanel() {
    CPrefStore::SetBool("socket_panel", true);
}
bool Utils::GetReloadWeapon() {
    return CPrefStore::GetBool("reload_weapon", false);
}
void Utils::SetReloadWeapon() {
    CPrefStore::SetBool("reload_weapon", true);
}
bool Utils::GetLockedSocket() {
    return CPrefStore::GetBool("locked_socket", false);
}
void Utils::SetLockedSocket() {
    CPrefStore::SetBool("locked_socket", true);
}
bool Utils::GetShopUnlock() {
    return CPrefStore::GetBool("shop_unlock", false);
}
void Utils::SetShopUnlock() {
    CPrefStore::SetBool("shop_unlock", true);
}
bool Utils::GetSpeedUpButton() {
    return CPrefStore::GetBool("speedup_button", false);
}
void Utils::SetSpeedUpButton() {
    CPrefStore::SetBool("speedup_button", true);
}
bool Utils::GetSpeedUpUnlock() {
    return CPrefStore::GetBool("speedup_unlock", false);
}
void Utils::SetSpeedUpUnlock() {
    CPrefStore::SetBool("speedup_unlock", true);
}
bool Utils::GetHelicopterUnlock() {
    return CPrefStore::GetBool("helicopter_unlock", false);
}
void Utils::SetHelicopterUnlock() {
    CPrefStore::SetBool("helicopter_unlock", true);
}
bool Utils::GetWheelOfFortuneButton() {
    return CPrefStore::GetBool("wheel_fortune_button", false);
}
void Utils::SetWheelOfFortuneButton() {
    CPrefStore::SetBool("wheel_fortune_button", true);
}
bool Utils::GetWheelOfFortuneUnlock() {
    return CPrefStore::GetBool("wheel_fortune_unlock", false);
}
void Utils::SetWheelOfFortuneUnlock() {
    CPrefStore::SetBool("wheel_fortune_unlock", true);
}
// Shares the wheel's unlock flag, so SetWheelOfFortuneUnlock also ends the guide.
bool Utils::IsGuideDone() {
    return GetWheelOfFortuneUnlock();
}

// The end moment itself no longer counts, and no step is needed to switch the state off.
bool Utils::IsSpeedX2() {
    return CUtils::GetCurrentTime() < CUtils::GetActionTime("speed_x2");
}
bool Utils::IsSlotActive() {
    return CUtils::GetCurrentTime() < CUtils::GetActionTime("bonus_slot");
}

}  // namespace Dravik
