#pragma once
// The player's statistics: how long they played, what they merged, bought,
// sold and watched, the rubies in and out, the best coins a second and how
// long each tenth wall took. Every counter is kept in the store as the exact
// text of a double, beside the balances' float texts, so none of them stalls
// however large it grows. The component listens to the game's events and
// writes the time played once a second.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/Object.h"

class Statistics : public platform::Object {
  public:
    static constexpr double WRITE_INTERVAL = 1.0;  // seconds of play between writes of the time played
    static constexpr int WALL_STEP = 10;           // the walls whose time is kept: 10, 20, 30, ...

    static constexpr const char* PLAYED = "stat_played";
    static constexpr const char* WALLS = "stat_walls";
    static constexpr const char* MERGES = "stat_merges";
    static constexpr const char* BOUGHT = "stat_bought";
    static constexpr const char* SOLD = "stat_sold";
    static constexpr const char* VIDEOS = "stat_videos";
    static constexpr const char* BEST_COINS = "stat_best_coins";
    static constexpr const char* RUBIES_EARNED = "stat_rubies_earned";
    static constexpr const char* RUBIES_SPENT = "stat_rubies_spent";
    static constexpr const char* WALL_PREFIX = "stat_wall_";

    Statistics() : Object("statistics") {}

    static double Get(const std::string& key);
    static void Add(const std::string& key, double amount);
    static void KeepHighest(const std::string& key, double value);
    // Counted apart from the wall level, which stops at the table's last wall.
    static double WallsBroken();
    // The time played when each tenth wall was reached, walls in order.
    static std::vector<std::pair<int, double>> TenthWalls();
    // The time played, this second included.
    double Played() const { return played_; }

    nlohmann::json Describe() const;

    void OnCreated() override;
    void Update(float dt) override;

  private:
    static int LastStampedWall();
    void CheckWalls();
    double played_ = 0;
    double sinceWrite_ = 0;
    int wallsSeen_ = -1;  // walls broken at the last look
};
