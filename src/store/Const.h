#pragma once
// The game's fixed numbers and tables: costs, daily allowances, the socket
// prices and multipliers, and the level-up bonus schedule. Only
// RUBY_WEAPON_INDEX moves: it follows the highest weapon level reached.
#include <array>

// Kind of a level-up bonus.
enum class BonusType : int { Coin = 0, Ruby = 1, Place = 2, Place_Ruby = 3 };

class Const {
  public:
    Const() = delete;

    // Weapon indices from this one on cost rubies (except the first few, see
    // INITIAL_COIN_LEVELS); the game keeps it at the unlocked level minus 3.
    static int RUBY_WEAPON_INDEX;
    // Weapon indices up to and including this one always cost coins.
    static constexpr int INITIAL_COIN_LEVELS = 3;
    static constexpr int SPEED_BOOST_COST = 3;     // rubies
    static constexpr int OFFLINE_DOUBLE_COST = 3;  // rubies
    static constexpr int RELOAD_COST = 3;          // rubies; the guide grants as many
    static constexpr int WHEEL_SPIN_COST = 5;      // rubies; the guide grants as many
    static constexpr int SPEED_WATCH_COUNT = 3;    // speed-boost videos a day
    static constexpr int WHEEL_WATCH_COUNT = 3;    // wheel-spin videos a day

    // Speed-point price of each socket item in the shop, by position.
    static constexpr std::array<int, 5> SOCKET_LEVEL_PRICES = {20, 100, 1000, 15000, 300000};
    // Earnings multiplier by socket level 1 to 6 (index = level - 1).
    static constexpr std::array<float, 6> SOCKET_INCREASE_PERCENT = {1.0f, 1.1f, 1.2f, 1.5f, 2.0f, 3.0f};

    // The level-up bonus for a new level N is entry max(0, N - 2); past the
    // table the bonus is computed (see the level bonus panel).
    static constexpr std::array<BonusType, 20> LEVEL_BONUS = {
        BonusType::Place,      BonusType::Coin,       BonusType::Coin, BonusType::Place_Ruby,
        BonusType::Coin,       BonusType::Place_Ruby, BonusType::Coin, BonusType::Ruby,
        BonusType::Place,      BonusType::Coin,       BonusType::Coin, BonusType::Ruby,
        BonusType::Place_Ruby, BonusType::Coin,       BonusType::Coin, BonusType::Place,
        BonusType::Coin,       BonusType::Place_Ruby, BonusType::Coin, BonusType::Place_Ruby,
    };
    static constexpr std::array<float, 20> LEVEL_BONUS_VALUE = {
        1, 500, 3000, 3, 20000, 5, 250000, 5, 1, 5e7f, 7e7f, 8, 9, 2e9f, 1e9f, 1, 5e11f, 12, 1e13f, 20,
    };
};
