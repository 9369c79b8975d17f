#include "store/StoredRanges.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <string>

#include "store/Const.h"

namespace {

int weaponLevels = StoredRanges::MAX_LEVELS;

constexpr double INT_TOP = INT32_MAX;
// Counts that the game adds one to must stay below the top.
constexpr double COUNT_TOP = INT32_MAX - 1.0;
constexpr double FLOAT_TOP = FLT_MAX;

// The index after `prefix`, when `key` is exactly prefix + a small number.
std::optional<int> IndexAfter(std::string_view key, std::string_view prefix) {
    if (key.size() <= prefix.size() || !key.starts_with(prefix)) return std::nullopt;
    int index = -1;
    const char* begin = key.data() + prefix.size();
    const char* end = key.data() + key.size();
    const auto [ptr, ec] = std::from_chars(begin, end, index);
    if (ec != std::errc() || ptr != end || index < 0) return std::nullopt;
    return index;
}

}  // namespace

void StoredRanges::SetWeaponLevels(int levels) {
    weaponLevels = std::clamp(levels, 1, MAX_LEVELS);
}

int StoredRanges::MaxPlaces() {
    // Level N pays entry max(0, N - 2) of the schedule, so levels 1 and 2
    // both pay the first; past the schedule no level pays a cell.
    const auto& table = Const::LEVEL_BONUS;
    int cells = 4;
    for (size_t level = 1; level <= table.size() + 1; ++level) {
        const BonusType type = table[level < 2 ? 0 : level - 2];
        cells += type == BonusType::Place || type == BonusType::Place_Ruby;
    }
    return cells;
}

std::optional<StoredRanges::Rule> StoredRanges::For(std::string_view key) {
    using enum Outside;
    const double levels = weaponLevels;
    // Prices only ever rise from where they start, some from 0.
    if (IndexAfter(key, "weapon_price_ruby_") || IndexAfter(key, "weapon_price_"))
        return Rule{0, FLOAT_TOP, Nearest};
    if (key.starts_with("numof_enter_scene_")) return Rule{0, COUNT_TOP, Nearest};
    // Action times: any finite time; the clock guard deals with times that
    // lie ahead of the clock.
    if (key.ends_with("_time") || key == "clock_seen") return Rule{-DBL_MAX, DBL_MAX, Default};

    // Bounds that come from the content and the tables.
    if (key == "num_of_places") return Rule{4, static_cast<double>(MaxPlaces()), Nearest};
    if (key == "curr_weapon_index") return Rule{0, levels - 1, Nearest};
    if (key == "unlocked_weapon") return Rule{1, levels, Nearest};
    if (key == "unlocked_socket")
        return Rule{1, static_cast<double>(Const::SOCKET_INCREASE_PERCENT.size()), Nearest};

    struct Named {
        std::string_view key;
        Rule rule;
    };
    static const Named NAMED[] = {
        {"coin", {0, FLOAT_TOP, Nearest}},
        {"speed", {0, FLOAT_TOP, Nearest}},
        {"ruby", {0, FLOAT_TOP, Nearest}},
        {"total_coin", {0, FLOAT_TOP, Nearest}},
        {"total_speed", {0, FLOAT_TOP, Nearest}},
        {"total_ruby", {0, FLOAT_TOP, Nearest}},
        {"breach_medals", {0, 1e6, Nearest}},
        {"breach_runs", {0, COUNT_TOP, Nearest}},
        {"breach_last_walls", {0, 1e6, Nearest}},
        {"offline_pending_coin", {0, FLOAT_TOP, Nearest}},
        {"offline_pending_damage", {0, FLOAT_TOP, Nearest}},
        {"wall_health", {0, FLOAT_TOP, Default}},
        {"wall_level", {0, MAX_WALL_LEVEL, Nearest}},
        {"player_level", {1, MAX_WALL_LEVEL, Nearest}},
        {"speed_watch_count", {0, Const::SPEED_WATCH_COUNT, Nearest}},
        {"wheel_watch_count", {0, Const::WHEEL_WATCH_COUNT, Nearest}},
        {"e_point", {0, COUNT_TOP, Nearest}},
        {"pass_level_point", {0, COUNT_TOP, Nearest}},
        {"buyed_weapon", {0, COUNT_TOP, Nearest}},
        {"last_played_day", {0, INT_TOP, Nearest}},
    };
    for (const Named& named : NAMED) {
        if (named.key == key) return named.rule;
    }
    return std::nullopt;
}
