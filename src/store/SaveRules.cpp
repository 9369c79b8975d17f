/*
 * Judges one key and its text at a time and answers with the reason it is refused, or with nothing
 * when it may stand. Problem first holds the value to its StoredRanges rule, which can refuse it
 * but not accept it, then walks the key rules in a fixed order, and the first one that fits the
 * key decides. The Check helpers answer the same way round, so a filled result means bad text. No
 * state is kept between calls, so keys can be checked in any order.
 */
#include "store/SaveRules.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "store/CPrefStore.h"
#include "store/StoredRanges.h"

namespace Dravik {

namespace {

// Leaves a key without an upper bound of its own, yet still refuses what a 32-bit int cannot hold.
constexpr int32_t NO_LIMIT = std::numeric_limits<int32_t>::max();

// Both bounds are inclusive.
struct IntRule {
    std::string_view key;
    int32_t min, max;
};
// Flags (0 or 1), counters and levels, with the ranges the game keeps them in.
constexpr std::array<IntRule, 32> INT_RULES = {{
    {"num_of_places", 1, 100},
    {"curr_weapon_index", 0, 999},
    {"unlocked_weapon", 1, 1000},
    {"unlocked_socket", 1, 6},
    {"player_level", 1, NO_LIMIT},
    {"e_point", 0, NO_LIMIT},
    {"pass_level_point", 1, NO_LIMIT},
    {"wall_level", 0, NO_LIMIT},
    {"speed_watch_count", 0, 3},
    {"wheel_watch_count", 0, 3},
    {"last_played_day", 0, NO_LIMIT},
    {"buyed_weapon", 0, NO_LIMIT},
    {"merged_weapon", 0, 1},
    {"shoot_weapon", 0, 1},
    {"socket_panel", 0, 1},
    {"reload_weapon", 0, 1},
    {"locked_socket", 0, 1},
    {"shop_unlock", 0, 1},
    {"speedup_button", 0, 1},
    {"speedup_unlock", 0, 1},
    {"helicopter_unlock", 0, 1},
    {"wheel_fortune_button", 0, 1},
    {"wheel_fortune_unlock", 0, 1},
    {"sound_enabled", 0, 1},
    {"music_enabled", 0, 1},
    {"vibration_enabled", 0, 1},
    {"rate_game", 0, 1},
    {"auto_merge", 0, 1},
    {"number_notation", 0, 2},
    {"text_size", 0, 2},
    {"reduced_motion", 0, 1},
    {"tap_to_place", 0, 1},
}};

// Balances, lifetime totals and what is left of the wall.
constexpr std::array<std::string_view, 7> AMOUNT_KEYS = {
    "coin", "speed", "ruby", "total_coin", "total_speed", "total_ruby", "wall_health"};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The whole text must be the number: "12x" stops early at the x and gives nothing, and so do empty
// text, a leading space or plus sign, and a value past 64 bits.
std::optional<int64_t> WholeNumber(std::string_view text) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// An index written the way the price keys write it: decimal, no leading zero.
bool IsIndex(std::string_view digits) {
    if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) return false;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Parsing in 64 bits lets 3000000000 be reported as out of range instead of as not a number.
std::optional<std::string> CheckInt(const std::string& text, int64_t min, int64_t max) {
    const auto value = WholeNumber(text);
    if (!value) return "is not a whole number";
    if (*value < min || *value > max) return "is out of range";
    return std::nullopt;
}

std::optional<std::string> CheckAmount(const std::string& text, float min) {
    const auto value = CPrefStore::ParseFloat(text);
    // NaN has to go here, because the comparison with min below is false for it and would let it
    // through.
    if (!value || !std::isfinite(*value)) return "is not a number";
    if (*value < min) return "is below what the game allows";
    return std::nullopt;
}

}  // namespace

bool SaveRules::IsTimeKey(const std::string& key) {
    constexpr std::string_view SUFFIX = "_time";
    // The size test keeps the subtraction from wrapping on short keys.
    return key == "clock_seen" || (key.size() > SUFFIX.size() &&
                                   key.compare(key.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) == 0);
}

bool SaveRules::IsMachineKey(const std::string& key) {
    return StartsWith(key, "window_");
}

std::optional<std::string> SaveRules::Problem(const std::string& key, const std::string& text) {
    if (key.empty() || key.size() > 128) return "has no usable name";
    // The same ranges the store holds every value it reads to.
    if (const auto rule = StoredRanges::For(key)) {
        const auto value = CPrefStore::ParseDouble(text);
        // Empty text is not refused at this point, since a time key may be empty; CheckInt refuses
        // it further down.
        if (!text.empty() && (!value || !std::isfinite(*value))) return "is not a number";
        if (value && (*value < rule->lo || *value > rule->hi)) return "is out of range";
    }
    for (const IntRule& rule : INT_RULES) {
        // Both ranges must hold, so the narrower decides: 3 for num_of_places fits 1 to 100 here
        // but was already refused above, where the range starts at 4.
        if (key == rule.key) return CheckInt(text, rule.min, rule.max);
    }
    for (std::string_view amount : AMOUNT_KEYS) {
        if (key == amount) return CheckAmount(text, 0);
    }
    // Must come before the plain price prefix, which these keys also start with; there "ruby_5"
    // would fail as an index.
    if (StartsWith(key, "weapon_price_ruby_")) {
        if (!IsIndex(std::string_view(key).substr(18))) return "is not a weapon's price";
        return CheckAmount(text, -1);  // the never-used price of the first levels
    }
    if (StartsWith(key, "weapon_price_")) {
        if (!IsIndex(std::string_view(key).substr(13))) return "is not a weapon's price";
        return CheckAmount(text, 0);
    }
    if (StartsWith(key, "numof_enter_scene_")) return CheckInt(text, 0, NO_LIMIT);
    if (StartsWith(key, "stat_") || StartsWith(key, "achievement_")) {
        const auto count = CPrefStore::ParseDouble(text);
        if (!count || !std::isfinite(*count) || *count < 0) return "is not a count";
        return std::nullopt;
    }
    if (IsTimeKey(key)) {
        if (text.empty()) return std::nullopt;  // never stamped
        const auto time = CPrefStore::ParseDouble(text);
        if (!time || !std::isfinite(*time) || *time < 0) return "is not a time";
        return std::nullopt;
    }
    if (key == "saved_list_weapons" || key == "saved_list_weapons_backup") {
        // Measured before parsing, so an oversized text never reaches the parser.
        if (text.size() > MAX_RECORD) return "is too long";
        // With exceptions off, malformed JSON comes back as a discarded value. Only the outer
        // object is checked, not its lists.
        const auto record = nlohmann::json::parse(text, nullptr, false);
        if (record.is_discarded() || !record.is_object()) return "is not a board record";
        return std::nullopt;
    }
    if (key == "pending_level_bonus") {
        if (text.size() > MAX_TEXT) return "is too long";
        size_t from = 0;
        // Without a further comma the piece runs to the end of the text. "3,5," gives 3 and 5 and
        // ends there, "3,,5" fails on its empty piece, and an empty text is an empty list.
        while (from < text.size()) {
            const size_t comma = std::min(text.find(',', from), text.size());
            if (CheckInt(text.substr(from, comma - from), 1, NO_LIMIT)) return "is not a list of levels";
            from = comma + 1;
        }
        return std::nullopt;
    }
    if (text.size() > MAX_TEXT) return "is too long";
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and
    // count as control characters.
    for (unsigned char c : text) {
        if (c < 0x20 && c != '\t') return "holds control characters";
    }
    return std::nullopt;
}

}  // namespace Dravik
