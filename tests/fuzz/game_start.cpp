// A whole start on a fuzzed save: typed values under the keys the game
// reads and a board record, loaded into the real home scene and played for
// a few seconds of game time, so every reader of a stored value is reached,
// not only the parsers. The game must neither crash nor hang, and what it
// shows and saves must stay sane.
//
// Input: lines "K=VALUE"; K is a number picking one of the game's keys (or
// a key name itself), VALUE the plain text stored under it, enciphered as
// the game would. A line starting with "{" is the board record.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzFolder.h"
#include "FuzzGame.h"
#include "platform/KeyValueStore.h"
#include "store/GameConfig.h"

namespace {

const char* const KEYS[] = {
    "coin",
    "ruby",
    "speed",
    "total_coin",
    "total_ruby",
    "total_speed",
    "num_of_places",
    "curr_weapon_index",
    "unlocked_weapon",
    "unlocked_socket",
    "wall_level",
    "wall_health",
    "speed_watch_count",
    "wheel_watch_count",
    "last_played_day",
    "weapon_price_0",
    "weapon_price_1",
    "weapon_price_ruby_5",
    "pending_level_bonus",
    "wheel_prizes_due",
    "offline_pending_coin",
    "offline_pending_damage",
    "speed_x2_time",
    "bonus_slot_time",
    "offline_earning_time",
    "clock_seen",
    "wheel_fortune_unlock",
    "reload_weapon",
    "speedup_unlock",
    "helicopter_unlock",
    "shop_unlock",
    "numof_enter_scene_Home",
    "saved_list_weapons_backup",
};

std::string KeyFor(std::string_view name) {
    int index = 0;
    for (char c : name) {
        if (c < '0' || c > '9') return std::string(name);
        index = index * 10 + (c - '0');
        if (index > 1000) break;
    }
    return KEYS[static_cast<size_t>(index) % std::size(KEYS)];
}

bool IsTime(const std::string& key) {
    return key.ends_with("_time") || key == "clock_seen";
}

void Fill(platform::KeyValueStore& store, std::string_view text) {
    CPrefStore::SetSalts(GameConfig::DEFAULT_PREFS_SALT, GameConfig::DEFAULT_PREFS_KEY_SALT);
    CPrefStore::useRijndael(true);
    CPrefStore::Attach(&store);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.starts_with("{")) {
            CPrefStore::SetString("saved_list_weapons", std::string(line));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string key = KeyFor(line.substr(0, eq));
        const std::string value(line.substr(eq + 1));
        // Times are plain text on disk, everything else enciphered.
        IsTime(key) ? store.SetString(key, value) : CPrefStore::SetString(key, value);
    }
    CPrefStore::Save();
    CPrefStore::Attach(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    FuzzFolder folder("start");
    {
        auto opened = platform::KeyValueStore::Open(folder.path);
        FUZZ_REQUIRE(opened.store);
        Fill(*opened.store, std::string_view(reinterpret_cast<const char*>(data), size));
    }
    auto app = StartGame(folder.path);
    if (!app) return 0;
    app->Advance(1);
    app->Tap({"buy", {}});
    app->Drag({"cell:0", {}}, {"socket:0", {}});
    app->Drag({"cell:1", {}}, {"cell:2", {}});
    app->Advance(3);
    for (const char* currency : {"coin", "ruby", "speed"}) {
        const auto balance = app->CurrentScene().Dump().Build()["balances"][currency];
        FUZZ_REQUIRE(balance.is_number() && std::isfinite(balance.get<double>()) &&
                     balance.get<double>() >= 0);
    }
    QuitGame(app);
    return 0;
}
