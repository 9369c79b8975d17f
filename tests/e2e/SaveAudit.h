#pragma once
// Reads a saved game the way a player would judge it after a crash: is what
// was paid for still there, and does the money add up? Works on the plain
// values of the store (CPrefStore::DumpPlain, or the "store" member of the
// state dump), so it can judge the file a killed game left behind as well as
// every write of a running one.
//
// What it holds the save to, for games whose coins go only to purchases and
// whose pieces are never trashed or dismantled (the plays of these tests):
//   - every value reads back; balances are finite and never negative;
//   - each stored price lies on its own price history (the default, raised
//     once per purchase), which gives the number of purchases per weapon;
//   - coins: the starting coins + every coin ever credited - the price of
//     every purchase = the coin balance;
//   - pieces: the board record reads back whole, no two pieces share a cell
//     or a socket, and the pieces on it are worth at least what was bought
//     (a level-L weapon counts as the 2^(L-1) first-level weapons merged into
//     it; free crates may add more, nothing may take away).
#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/KeyValueStore.h"
#include "store/CPrefStore.h"
#include "store/Const.h"
#include "store/GameConfig.h"
#include "store/SaveObject.h"

using PlainStore = std::map<std::string, std::string>;

// The price rises of the shipped game.json, which the game under test reads.
inline const GameConfig& ShippedConfig() {
    static const GameConfig config =
        GameConfig::Load(std::filesystem::path(BL_SOURCE_ASSETS) / "content" / "game.json");
    return config;
}

struct AuditRules {
    int levels = 40;  // weapon levels in the content
    int sockets = 5;
    int bonusSocket = 4;
    float startCoins = 150;
    float pricePercent = ShippedConfig().priceIncreasePercent;
    float rubyIncrease = ShippedConfig().priceRubyIncrease;
    // Rubies put in the store by the test before the game first ran.
    float seededRubies = 0;
    float seededCoins = 0;
    // Every stored float is its 7-digit text, so each credit rounds the
    // balance and the total a little: over thousands of credits the sum
    // drifts by about this share of the amounts involved.
    double coinSlack = 1e-5;
};

struct SaveAudit {
    std::vector<std::string> faults;
    float coin = 0, ruby = 0, totalCoin = 0, totalRuby = 0;
    int cells = 4;
    int wallLevel = 0;
    double coinsSpent = 0;
    double rubiesSpent = 0;
    long long paidWeight = 0;   // first-level weapons bought, merges undone
    long long boardWeight = 0;  // the same, counted on the saved board
    int purchases = 0;
    double coinError = 0;  // balance minus what the ledger says it should be
    std::optional<SaveObject> board;

    bool Ok() const { return faults.empty(); }
    std::string Describe() const {
        std::string text;
        for (const auto& f : faults) text += "  " + f + "\n";
        return text;
    }
};

namespace save_audit {

inline std::optional<float> Float(const PlainStore& plain, const std::string& key) {
    const auto it = plain.find(key);
    if (it == plain.end()) return std::nullopt;
    return CPrefStore::ParseFloat(it->second);
}

// A stored float goes through its 7-digit text, exactly as the game reads it back.
inline float ThroughText(float value) {
    return CPrefStore::ParseFloat(CPrefStore::FloatToText(value)).value_or(NAN);
}

// How many purchases lead from `first` to `stored` by `next`; none when the
// stored price is on no such history.
template <typename Next>
std::optional<int> StepsTo(float first, float stored, Next next, double* paid) {
    float price = ThroughText(first);
    double sum = 0;
    for (int k = 0; k <= 100000; ++k) {
        if (price == stored) {
            *paid = sum;
            return k;
        }
        if (!(price < stored)) return std::nullopt;  // prices only grow
        sum += price;
        price = ThroughText(next(price));
    }
    return std::nullopt;
}

}  // namespace save_audit

inline SaveAudit AuditSave(const PlainStore& plain, const AuditRules& rules) {
    using namespace save_audit;
    SaveAudit a;
    const auto fault = [&a](std::string text) { a.faults.push_back(std::move(text)); };

    for (const auto& [key, value] : plain) {
        if (value.rfind(std::string(CPrefStore::UNREADABLE_MARK), 0) == 0)
            fault(fmt::format("\"{}\" does not read back", key));
    }
    const auto number = [&](const std::string& key, float fallback) {
        if (!plain.count(key)) return fallback;
        const auto v = Float(plain, key);
        if (!v || !std::isfinite(*v)) {
            fault(fmt::format("\"{}\" = \"{}\" is not a number", key, plain.at(key)));
            return fallback;
        }
        return *v;
    };
    a.coin = number("coin", rules.startCoins);
    a.ruby = number("ruby", 0);
    a.totalCoin = number("total_coin", 0);
    a.totalRuby = number("total_ruby", 0);
    a.cells = static_cast<int>(number("num_of_places", 4));
    a.wallLevel = static_cast<int>(number("wall_level", 0));
    for (const char* key : {"coin", "ruby", "speed", "total_coin", "total_ruby", "total_speed"}) {
        if (number(key, 0) < 0) fault(fmt::format("\"{}\" is negative: {}", key, plain.at(key)));
    }

    // The purchases, from the price histories.
    const float growth = 1 + rules.pricePercent / 100;
    for (int i = 0; i < rules.levels; ++i) {
        const std::string coinKey = "weapon_price_" + std::to_string(i);
        const std::string rubyKey = "weapon_price_ruby_" + std::to_string(i);
        if (plain.count(coinKey)) {
            double paid = 0;
            const float stored = number(coinKey, 0);
            const auto n = StepsTo(
                std::ldexp(50.f, 2 * i), stored, [growth](float p) { return p * growth; }, &paid);
            if (!n) {
                fault(fmt::format("\"{}\" = {} is no price the game ever asks", coinKey, plain.at(coinKey)));
            } else {
                a.coinsSpent += paid;
                a.purchases += *n;
                a.paidWeight += static_cast<long long>(*n) << i;
            }
        }
        if (plain.count(rubyKey)) {
            double paid = 0;
            const float first = static_cast<float>((i - Const::INITIAL_COIN_LEVELS) / 2);
            const float stored = number(rubyKey, 0);
            const auto n = StepsTo(
                first, stored, [&rules](float p) { return p + rules.rubyIncrease; }, &paid);
            if (!n) {
                fault(fmt::format("\"{}\" = {} is no ruby price the game ever asks", rubyKey,
                                  plain.at(rubyKey)));
            } else {
                a.rubiesSpent += paid;
                a.purchases += *n;
                a.paidWeight += static_cast<long long>(*n) << i;
            }
        }
    }

    // Coins go only to purchases: the balance is what came in minus what they cost.
    const double expected = rules.startCoins + rules.seededCoins + a.totalCoin - a.coinsSpent;
    const double slack = 0.5 + rules.coinSlack * (std::abs(a.totalCoin) + a.coinsSpent + rules.seededCoins);
    a.coinError = a.coin - expected;
    if (std::abs(a.coin - expected) > slack) {
        fault(fmt::format(
            "coins do not add up: {} start + {} credited - {:.2f} for {} purchases = {:.2f}, "
            "but the balance is {}",
            rules.startCoins + rules.seededCoins, a.totalCoin, a.coinsSpent, a.purchases, expected, a.coin));
    }
    // Rubies may also go to reloads and boosts, never more than came in.
    if (a.ruby > rules.seededRubies + a.totalRuby - a.rubiesSpent + 0.01 + 1e-6 * rules.seededRubies) {
        fault(fmt::format("more rubies than ever came in: {} seeded + {} credited - {} for purchases < {}",
                          rules.seededRubies, a.totalRuby, a.rubiesSpent, a.ruby));
    }

    // The board.
    const auto record = plain.find("saved_list_weapons");
    if (record == plain.end()) {
        if (a.paidWeight > 0) fault("weapons were bought but no board was saved");
        a.board = SaveObject{};
        return a;
    }
    std::vector<std::string> problems;
    a.board = SaveObject::FromJson(record->second, &problems);
    if (!a.board) {
        fault("the board record does not read back: " + record->second);
        return a;
    }
    for (const auto& p : problems) fault("board record: " + p);
    std::set<int> boardCells;
    std::set<int> busySockets;
    bool bonusTaken = false;
    const auto level = [&](int l, const std::string& what) {
        if (l >= 1 && l <= rules.levels) return true;
        fault(fmt::format("{} has no such level: {}", what, l));
        return false;
    };
    const auto cell = [&](int c, const std::string& what) {
        if (c >= 0 && c < a.cells) return true;
        fault(fmt::format("{} stands on cell {} of {}", what, c, a.cells));
        return false;
    };
    for (size_t i = 0; i < a.board->weaponsList.size(); ++i) {
        const WeaponObject& w = a.board->weaponsList[i];
        const std::string what =
            fmt::format("weapon {} (level {}, cell {}, socket {})", i, w.level, w.placeIndex, w.socketIndex);
        if (level(w.level, what)) a.boardWeight += 1LL << (w.level - 1);
        cell(w.placeIndex, what);
        if (w.durability < 0) fault(what + " has negative durability");
        const bool parked = w.socketIndex >= 0 && w.socketIndex != rules.bonusSocket;
        if (w.socketIndex < -1 || w.socketIndex >= rules.sockets) fault(what + ": no such socket");
        if (parked && !busySockets.insert(w.socketIndex).second)
            fault(what + ": a second weapon in the same socket");
        if (w.socketIndex == rules.bonusSocket && w.shooting) {
            if (bonusTaken) fault(what + ": a second weapon shooting from the bonus socket");
            bonusTaken = true;
        }
        if (!parked && !boardCells.insert(w.placeIndex).second) fault(what + ": a second piece on its cell");
    }
    for (size_t i = 0; i < a.board->cratesList.size(); ++i) {
        const CrateObject& c = a.board->cratesList[i];
        const std::string what = fmt::format("crate {} (level {}, cell {})", i, c.weaponLevel, c.placeIndex);
        if (level(c.weaponLevel, what)) a.boardWeight += 1LL << (c.weaponLevel - 1);
        cell(c.placeIndex, what);
        if (!boardCells.insert(c.placeIndex).second) fault(what + ": a second piece on its cell");
    }
    if (a.boardWeight < a.paidWeight) {
        fault(
            fmt::format("paid-for weapons are missing: {} purchases are worth {} first-level weapons, "
                        "the saved board only {}: {}",
                        a.purchases, a.paidWeight, a.boardWeight, record->second));
    }
    return a;
}

// The plain values of the store in a data folder, read the way the game reads
// them at start. Empty with `error` set when the store does not open or is
// not the file that was there (moved aside as unreadable).
inline std::optional<PlainStore> ReadStore(const std::filesystem::path& dataDir, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto opened = platform::KeyValueStore::Open(dataDir);
    if (!opened.store) {
        *error = "the store does not open: " + opened.error;
        return std::nullopt;
    }
    for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            *error = "the store was unreadable and moved aside: " + entry.path().string();
            return std::nullopt;
        }
    }
    const bool cipher = CPrefStore::IsCipherOn();
    CPrefStore::SetSalts(GameConfig::DEFAULT_PREFS_SALT, GameConfig::DEFAULT_PREFS_KEY_SALT);
    CPrefStore::useRijndael(true);
    CPrefStore::Attach(opened.store.get());
    PlainStore plain = CPrefStore::DumpPlain();
    CPrefStore::Attach(nullptr);
    CPrefStore::useRijndael(cipher);
    return plain;
}

// Changes the store of a data folder while no game runs, through the game's
// own typed store with the cipher on (what the game reads back).
template <typename Edit>
bool EditStore(const std::filesystem::path& dataDir, Edit edit, std::string* error = nullptr) {
    auto opened = platform::KeyValueStore::Open(dataDir);
    if (!opened.store) {
        if (error) *error = opened.error;
        return false;
    }
    const bool cipher = CPrefStore::IsCipherOn();
    CPrefStore::SetSalts(GameConfig::DEFAULT_PREFS_SALT, GameConfig::DEFAULT_PREFS_KEY_SALT);
    CPrefStore::useRijndael(true);
    CPrefStore::Attach(opened.store.get());
    edit(*opened.store);
    CPrefStore::Save();
    CPrefStore::Attach(nullptr);
    CPrefStore::useRijndael(cipher);
    return true;
}
