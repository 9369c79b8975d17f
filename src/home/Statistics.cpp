/*
 * Turns game events into running totals that live in the store, not in memory: each Add reads the
 * stored text, adds to it and writes it back. Time played is the exception, summed in played_ each
 * frame and written at intervals. The same interval stamps newly reached tenth walls and tries the
 * current earning rate against the best one.
 */
#include "home/Statistics.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "board/Weapon.h"
#include "economy/CurrencyController.h"
#include "firing/WallManager.h"
#include "firing/WeaponSocketManager.h"
#include "home/HomeController.h"
#include "platform/Scene.h"
#include "shell/RewardedVideoButton.h"
#include "store/CPrefStore.h"
#include "store/StoredRanges.h"
#include "store/Utils.h"

// A missing, unreadable, negative or non-finite value counts as 0, so one bad text cannot spoil
// the sums built on it.
double Statistics::Get(const std::string& key) {
    const auto value = CPrefStore::ParseDouble(CPrefStore::GetString(key));
    return value && std::isfinite(*value) && *value > 0 ? *value : 0;
}

void Statistics::Add(const std::string& key, double amount) {
    // Written as a negation so that NaN is turned away too; amount <= 0 would let it through.
    if (!(amount > 0)) return;
    CPrefStore::SetString(key, CPrefStore::DoubleToText(Get(key) + amount));
}

void Statistics::KeepHighest(const std::string& key, double value) {
    if (std::isfinite(value) && value > Get(key)) CPrefStore::SetString(key, CPrefStore::DoubleToText(value));
}

double Statistics::WallsBroken() {
    return Get(WALLS);
}

// The count as a wall number: a stored count past any wall a game can reach
// (an edited file) would otherwise send the walls' loops on for ever.
int Statistics::LastStampedWall() {
    // The limit is applied while the count is still a double, since converting one too large for
    // an int is undefined.
    return static_cast<int>(std::min(WallsBroken(), static_cast<double>(StoredRanges::MAX_WALL_LEVEL)));
}

std::vector<std::pair<int, double>> Statistics::TenthWalls() {
    std::vector<std::pair<int, double>> out;
    const int last = LastStampedWall();
    for (int wall = WALL_STEP; wall <= last; wall += WALL_STEP) {
        const std::string key = WALL_PREFIX + std::to_string(wall);
        // A wall without a stamp is skipped rather than listed with a time of 0.
        if (CPrefStore::HasKey(key)) out.emplace_back(wall, Get(key));
    }
    return out;
}

void Statistics::OnCreated() {
    played_ = Get(PLAYED);
    // A game from before the count: its walls so far are its wall level.
    if (!CPrefStore::HasKey(WALLS) && Dravik::Utils::GetWallLevel() > 0)
        CPrefStore::SetString(WALLS, CPrefStore::DoubleToText(Dravik::Utils::GetWallLevel()));
    // Listening starts after the old count is filled in: a wall counted earlier would create the
    // key, and the walls before it would be passed over.
    WallManager::onWallBroken.Add(*this, [] { Add(WALLS, 1); });
    Weapon::onMerged.Add(*this, [](int) { Add(MERGES, 1); });
    Weapon::onSold.Add(*this, [](int) { Add(SOLD, 1); });
    HomeController::onWeaponBought.Add(*this, [](int) { Add(BOUGHT, 1); });
    RewardedVideoButton::onVideoWatched.Add(*this, [](AdRewardTypes) { Add(VIDEOS, 1); });
    CurrencyController::onAmountMoved.Add(*this, [](int currency, float amount) {
        if (currency != CurrencyController::RUBY) return;
        // The sign picks the counter and the size is added, so both totals only grow.
        Add(amount > 0 ? RUBIES_EARNED : RUBIES_SPENT, std::fabs(static_cast<double>(amount)));
    });
    GetScene().Dump().Add(*this, "statistics", [this] { return Describe(); });
}

void Statistics::CheckWalls() {
    const int walls = LastStampedWall();
    // The first look just sets the starting point, so the loop below finds nothing to stamp.
    if (wallsSeen_ < 0) wallsSeen_ = walls;
    // Walls broken in this run are stamped with the time they took; those
    // from before the statistics existed are left without one.
    for (int wall = (wallsSeen_ / WALL_STEP + 1) * WALL_STEP; wall <= walls; wall += WALL_STEP) {
        const std::string key = WALL_PREFIX + std::to_string(wall);
        // An existing stamp is kept, so the first time recorded for a wall stands.
        if (!CPrefStore::HasKey(key)) CPrefStore::SetString(key, CPrefStore::DoubleToText(played_));
    }
    wallsSeen_ = walls;
}

void Statistics::Update(float dt) {
    played_ += dt;
    sinceWrite_ += dt;
    if (sinceWrite_ < WRITE_INTERVAL) return;
    sinceWrite_ = 0;
    CPrefStore::SetString(PLAYED, CPrefStore::DoubleToText(played_));
    CheckWalls();
    if (HomeController* home = HomeController::instance; home && home->socketManager)
        KeepHighest(BEST_COINS, home->socketManager->ShownEarningPerSec());
}

nlohmann::json Statistics::Describe() const {
    nlohmann::json walls = nlohmann::json::array();
    for (auto [wall, at] : TenthWalls()) walls.push_back({{"wall", wall}, {"played", at}});
    return {{"played", played_},
            {"wallsBroken", WallsBroken()},
            {"merges", Get(MERGES)},
            {"bought", Get(BOUGHT)},
            {"sold", Get(SOLD)},
            {"bestCoinsPerSec", Get(BEST_COINS)},
            {"rubiesEarned", Get(RUBIES_EARNED)},
            {"rubiesSpent", Get(RUBIES_SPENT)},
            {"videos", Get(VIDEOS)},
            {"tenthWalls", walls}};
}
