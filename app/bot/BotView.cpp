/*
 * Turns one JSON state dump into a flat BotView and answers a few questions about it. Read walks
 * the dump section by section through the small helpers, which swap a missing or wrongly typed
 * member for a default, so a partial dump still gives a complete view. The cells are filled before
 * the objects are searched for weapons lying off their cells, because that search compares the
 * two. The query methods work only on the fields already read and keep no state of their own.
 */
#include "bot/BotView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/Camera.h"
#include "store/Const.h"

using nlohmann::json;

namespace {

// A member read with a default: the dump grows as features land, and a
// missing or odd member is simply not on screen.
template <typename T>
T Get(const json& object, const char* key, T fallback) {
    if (!object.is_object()) return fallback;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return fallback;
    // The type is checked before get, which would otherwise throw on a mismatch such as a string
    // where a number is expected. JSON booleans are not numbers here, so true read as an int gives
    // the fallback.
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->get<bool>() : fallback;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return it->is_number() ? it->get<T>() : fallback;
    } else {
        return it->is_string() ? it->get<T>() : fallback;
    }
}

// Returns a reference into the dump or to one shared null value, so lookups can be chained without
// checks: a member of null is null again. The reference is good only while the dump lives.
const json& Member(const json& object, const char* key) {
    static const json none;
    if (!object.is_object()) return none;
    const auto it = object.find(key);
    return it == object.end() ? none : *it;
}

// Anything but an object, null included, means no piece, which is how an empty cell or socket
// comes out.
std::optional<BotView::Piece> ReadPiece(const json& p) {
    if (!p.is_object()) return std::nullopt;
    BotView::Piece piece;
    piece.id = Get(p, "id", 0);
    piece.crate = Get<std::string>(p, "kind", "weapon") == "crate";
    // The inner read supplies the fallback: a piece with only weaponLevel 5 gets level 5, and one
    // with neither gets 0.
    piece.level = Get(p, "level", Get(p, "weaponLevel", 0));
    piece.durability = Get(p, "durability", 0);
    piece.maxDurability = Get(p, "maxDurability", 0);
    piece.shooting = Get(p, "shooting", false);
    piece.merging = Get(p, "merging", false);
    piece.opened = Get(p, "opened", false);
    return piece;
}

// An entry that is not a number becomes 0 instead of being dropped, since the position in the list
// is the weapon index and the later prices must not shift.
std::vector<double> Numbers(const json& list) {
    std::vector<double> out;
    if (!list.is_array()) return out;
    for (const json& v : list) out.push_back(v.is_number() ? v.get<double>() : 0.0);
    return out;
}

std::optional<platform::Vec2> WorldPosition(const json& object) {
    const json& at = Member(object, "position");
    if (!at.is_array() || at.size() < 2 || !at[0].is_number() || !at[1].is_number()) return std::nullopt;
    return platform::Vec2{at[0].get<float>(), at[1].get<float>()};
}

// The weapons on the board stand on their cells; one that does not is a
// stray. Only while the trash bar is up: otherwise a weapon off its cell is
// just sliding into place after a swap.
void ReadStrays(BotView& v, const json& objects) {
    if (!objects.is_array()) return;
    constexpr float NEAR = 0.05f;        // world units
    constexpr float PARKED_BELOW = -50;  // socketed weapons wait far below the screen
    std::map<int, platform::Vec2> cells;
    std::vector<platform::Vec2> weapons;
    bool trashBar = false, bottomBar = true;
    // One pass gathers everything first, as the bars may come after the weapons in the list. Their
    // state is taken before the position and layer filter, which they need not pass.
    for (const json& o : objects) {
        const std::string name = Get<std::string>(o, "name", "");
        const bool active = Get(o, "active", false);
        if (name == "trash-bar") trashBar = active;
        if (name == "bottom-bar") bottomBar = active;
        const auto at = WorldPosition(o);
        if (!at || !active || Get<std::string>(o, "layer", "") != "world") continue;
        if (name.rfind("cell:", 0) == 0) cells[std::atoi(name.c_str() + 5)] = *at;
        if (Get<std::string>(o, "kind", "") == "Weapon" && at->y > PARKED_BELOW) weapons.push_back(*at);
    }
    // A bottom bar missing from the dump counts as showing, so no strays are reported then.
    if (!trashBar || bottomBar) return;
    const auto near = [&](platform::Vec2 a, platform::Vec2 b) {
        return std::abs(a.x - b.x) < NEAR && std::abs(a.y - b.y) < NEAR;
    };
    // Loose: off every cell, or a second weapon over an occupied cell (it
    // was dropped on another weapon just as the panel opened).
    std::vector<platform::Vec2> loose;
    // The first weapon found on a cell is taken as its owner; the count reaches 2 for the next one
    // there, which makes that one loose.
    std::map<int, int> onCell;
    for (const platform::Vec2& w : weapons) {
        const auto cell =
            std::find_if(cells.begin(), cells.end(), [&](const auto& c) { return near(c.second, w); });
        if (cell == cells.end() || ++onCell[cell->first] > 1) loose.push_back(w);
    }
    // The objects are not matched to pieces by id, so loose weapons are handed out in list order
    // to the cells whose weapon is not at home.
    size_t next = 0;
    for (const BotView::Cell& cell : v.cells) {
        if (next >= loose.size()) break;
        // Cells with no known position are skipped too, which also keeps the lookup below from
        // inserting one at the origin.
        if (!cell.piece || cell.piece->crate || !cells.count(cell.index)) continue;
        const platform::Vec2 home = cells[cell.index];
        if (std::any_of(weapons.begin(), weapons.end(), [&](platform::Vec2 w) { return near(home, w); }))
            continue;
        const platform::Vec2 canvas = platform::Camera::ToCanvas(
            platform::Layer::World, platform::Vec3{loose[next].x, loose[next].y, 0});
        v.strays.push_back({cell.index, canvas.x, canvas.y});
        ++next;
    }
}

}  // namespace

BotView BotView::Read(const json& dump) {
    BotView v;
    const json& time = Member(dump, "time");
    v.gameTime = Get(time, "game", 0.0);
    v.wallTime = Get(time, "wall", 0.0);
    const json& balances = Member(dump, "balances");
    v.coins = Get(balances, "coin", 0.0);
    v.rubies = Get(balances, "ruby", 0.0);
    v.totalCoins = Get(Member(dump, "totals"), "coin", 0.0);
    v.exactCoins = Get(Member(dump, "exactTotals"), "coin", v.totalCoins);

    if (const json& cells = Member(dump, "cells"); cells.is_array()) {
        for (const json& c : cells) {
            Cell cell;
            // Without an index of its own a cell takes its place in the list: the third one gets
            // 2.
            cell.index = Get(c, "index", static_cast<int>(v.cells.size()));
            cell.piece = ReadPiece(Member(c, "piece"));
            v.cells.push_back(cell);
        }
    }
    if (const json& sockets = Member(dump, "sockets"); sockets.is_array()) {
        for (const json& s : sockets) {
            Socket socket;
            socket.index = Get(s, "index", static_cast<int>(v.sockets.size()));
            socket.bonus = Get(s, "bonus", false);
            socket.locked = Get(s, "locked", false);
            socket.broken = Get(s, "broken", false);
            socket.weapon = ReadPiece(Member(s, "weapon"));
            v.sockets.push_back(socket);
        }
    }
    const json& wall = Member(dump, "wall");
    v.wallLevel = Get(wall, "level", 0);
    v.wallHealth = Get(wall, "health", 0.0);
    v.wallFullHealth = Get(wall, "fullHealth", 0.0);
    // With both members missing the wall counts as standing.
    v.wallStanding = Get(wall, "shooting", true) && !Get(wall, "falling", false);
    v.earningPerSec = Get(Member(dump, "perSecond"), "shownEarningPerSec", 0.0);
    v.damagePerSec = Get(Member(dump, "perSecond"), "shownDamagePerSec", 0.0);

    v.buyIndex = Get(dump, "buyIndex", 0);
    v.unlockedLevel = Get(dump, "unlockedLevel", 1);
    v.prices = Numbers(Member(dump, "prices"));
    v.rubyPrices = Numbers(Member(dump, "rubyPrices"));

    if (const json& panels = Member(dump, "panels"); panels.is_array()) {
        for (const json& p : panels) {
            if (p.is_string()) v.panels.push_back(p.get<std::string>());
        }
    }
    v.shellDialog = Get(Member(dump, "dialogs"), "showing", false);
    if (const json& toasts = Member(dump, "toasts"); toasts.is_array()) {
        for (const json& t : toasts) v.toasts.push_back(Get<std::string>(t, "text", ""));
    }
    // Has to follow the reading of the cells, because strays are matched against v.cells.
    ReadStrays(v, Member(dump, "objects"));
    if (const json& objects = Member(dump, "objects"); objects.is_array()) {
        for (const json& o : objects) {
            const std::string name = Get<std::string>(o, "name", "");
            if (Get(o, "active", false)) v.visible.insert(name);
            // Rows are kept whether active or not, so one scrolled out of view still has a height.
            // "row:4" is stored under 4.
            if (name.rfind("row:", 0) == 0) {
                const json& at = Member(o, "position");
                if (at.is_array() && at.size() >= 2 && at[1].is_number()) {
                    v.rows[std::atoi(name.c_str() + 4)] = at[1].get<double>();
                }
            }
        }
    }

    const json& boost = Member(dump, "speedBoost");
    v.boostRunning = Get(boost, "running", false);
    v.boostRemaining = Get(boost, "remaining", 0.0);
    v.speedVideosLeft = Get(boost, "watchCount", 0);
    const json& wheel = Member(dump, "wheel");
    v.wheelVideosLeft = Get(wheel, "watchCount", 0);
    v.wheelTurning = Get(wheel, "turning", 0) > 0;
    const json& helicopter = Member(dump, "helicopter");
    v.helicopterState = Get<std::string>(helicopter, "state", "away");
    v.helicopterTappable = Get(helicopter, "tappable", false);
    const json& ad = Member(dump, "ad");
    v.adState = Get<std::string>(ad, "state", "idle");
    v.adRemaining = Get(ad, "remaining", 0.0);
    v.offlineValue = Get(Member(dump, "offline"), "value", 0.0);
    v.bonusShown = Get(Member(dump, "levelBonus"), "shown", false);
    if (v.bonusShown) v.bonusLevel = Get(Member(dump, "levelBonus"), "level", 0);
    v.guideHint = Get<std::string>(Member(dump, "guide"), "hint", "");
    const json& breach = Member(dump, "breach");
    v.breachOpen = Get(breach, "open", false);
    v.breachGain = Get(breach, "gain", 0);
    v.wallsBroken = Get(breach, "walls", 0);
    v.medals = Get(breach, "medals", 0);
    v.runs = Get(breach, "runs", 0);
    v.bonus = Get(breach, "bonus", 1.0);
    // Falls back to the present factor, so a dump without it shows no gain from a breach.
    v.bonusAfter = Get(breach, "bonusAfter", v.bonus);
    return v;
}

bool BotView::IsOpen(const std::string& panel) const {
    return std::find(panels.begin(), panels.end(), panel) != panels.end();
}

int BotView::EmptyCells() const {
    return static_cast<int>(
        std::count_if(cells.begin(), cells.end(), [](const Cell& c) { return !c.piece; }));
}

// Crates are left out, as the level inside is not yet on the board. Gives 0 when there are no
// weapons.
int BotView::HighestWeapon() const {
    int best = 0;
    for (const Cell& c : cells) {
        if (c.piece && !c.piece->crate) best = std::max(best, c.piece->level);
    }
    for (const Socket& s : sockets) {
        if (s.weapon) best = std::max(best, s.weapon->level);
    }
    return best;
}

// Index 0 is offered whenever there is a price list. With unlockedLevel 6 the offer runs from 0 to
// 4.
bool BotView::ShopOffers(int index) const {
    if (index < 0 || index >= static_cast<int>(prices.size())) return false;
    return index == 0 || index < unlockedLevel - 1;
}

// With unlockedLevel 10 the indices from 7 up cost rubies, if they also lie above
// INITIAL_COIN_LEVELS. It does not check that the index is on offer; ShopOffers answers that.
bool BotView::ShopCostsRubies(int index) const {
    return index > Const::INITIAL_COIN_LEVELS && index >= unlockedLevel - 3;
}

// A result of 0 can mean that no price is known, so it must not be read as free.
double BotView::BuyPrice() const {
    if (buyIndex < 0 || buyIndex >= static_cast<int>(prices.size())) return 0;
    return prices[static_cast<size_t>(buyIndex)];
}
