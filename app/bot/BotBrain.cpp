#include "bot/BotBrain.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Math.h"
#include "store/Const.h"

namespace {

// A player taps a button that does nothing once more, then tries something else.
constexpr int TRIES_PER_TARGET = 2;
// How long a player waits for a video to load before taking the plain offer.
constexpr double VIDEO_LOAD_WAIT = 0.5;
// Purchases in one visit of the shop, so a visit ends.
constexpr int SHOP_BUYS_PER_VISIT = 6;
// A ruby row of the shop this cheap is a bargain next to a boost or a spin.
constexpr double RUBY_BARGAIN = 1;
// Weapons this many levels below the highest reached wait on the board to
// be merged up while other guns fire.
constexpr int SPARE_BELOW_TOP = 3;
// A spare this many levels above the weakest gun takes its place.
constexpr int UPGRADE_STEP = 2;
// Scrolling the shop: the list's middle (UI units, y up), where a drag
// starts (canvas pixels, on the rows' pictures, away from their buttons),
// how far one drag goes, and how many drags a row is worth.
constexpr double SHOP_LIST_MIDDLE = -40;
// A row takes touches while its middle is inside the list's window.
constexpr double SHOP_LIST_TOP = 760, SHOP_LIST_BOTTOM = -840;
constexpr float SCROLL_X = 140, SCROLL_START = 1000;
constexpr double SCROLL_REACH = 700;
constexpr int SCROLLS_PER_ROW = 6;
// A partner for a lone weapon is bought when it costs at most this share of the coins.
constexpr double PARTNER_SHARE = 0.5;
// A button that did nothing is left alone this long (game seconds).
constexpr double OPENER_COOLDOWN = 60;
// A buy in reach is taken unless the best buy is this much cheaper per weapon.
constexpr double SAVE_UP_FACTOR = 1.5;
// The shop rows below the buy button's weapon worth comparing with it.
constexpr int SHOP_ROWS_BELOW_BUY = 2;
// Free rubies for a video: not more often than this (a player has a game to play).
constexpr double RUBY_VIDEO_EVERY = 180;
// A bought boost is worth it when the line earns: at least this many guns firing.
constexpr int BOOST_MIN_GUNS = 2;

std::string Cell(int index) {
    return "cell:" + std::to_string(index);
}
std::string Socket(int index) {
    return "socket:" + std::to_string(index);
}

bool Usable(const BotView::Piece& p) {
    return !p.crate && !p.shooting && !p.merging;
}

}  // namespace

BotBrain::Action BotBrain::Action::Tap(std::string target, std::string why) {
    Action a;
    a.kind = Kind::Tap;
    a.from = std::move(target);
    a.why = std::move(why);
    return a;
}

BotBrain::Action BotBrain::Action::Drag(std::string from, std::string to, std::string why) {
    Action a;
    a.kind = Kind::Drag;
    a.from = std::move(from);
    a.to = std::move(to);
    a.why = std::move(why);
    return a;
}

BotBrain::Action BotBrain::Action::Wait(double seconds, bool idle, std::string why) {
    Action a;
    a.seconds = seconds;
    a.idle = idle;
    a.why = std::move(why);
    return a;
}

void BotBrain::OnRestart() {
    playedBefore_ += lastClock_;
    lastClock_ = 0;
    attempts_.clear();
    cooldown_.clear();
    opener_.clear();
    buried_.clear();
    attemptsPanel_.clear();
    spinUntil_ = 0;
    lastRubyVideo_ = -1e9;
    lastBoost_ = -1e9;
    shopBuys_ = 0;
    scrolls_ = 0;
}

BotBrain::Action BotBrain::Decide(const BotView& view) {
    lastClock_ = view.gameTime;
    breach_.See(view, Played(view));
    if (view.adState == "showing") {
        return Action::Wait(std::max(0.1, view.adRemaining + 0.05), false, "watching a video");
    }
    // The panels the game opens by itself come over whatever else is open.
    static const char* const ORDER[] = {"offline", "bonus", "reveal", "reload",
                                        "unlock",  "speed", "wheel",  "helicopter-offer",
                                        "shop",    "ruby",  "career", "breach"};
    // A panel whose every button went unanswered lies under another one
    // (the dump lists them without their stacking): the other goes first.
    if (!buried_.empty() && !view.IsOpen(buried_)) buried_.clear();
    const auto skip = [&](const std::string& panel) { return panel == buried_ && view.panels.size() > 1; };
    for (const char* panel : ORDER) {
        if (view.IsOpen(panel) && !skip(panel)) return Panel(view, panel);
    }
    for (auto it = view.panels.rbegin(); it != view.panels.rend(); ++it) {
        if (skip(*it)) continue;
        opener_.clear();
        return Panel(view, *it);
    }
    attemptsPanel_.clear();
    attempts_.clear();
    shopBuys_ = 0;
    scrolls_ = 0;
    // A button that should have opened a panel and did not (the guide holds
    // the ruby offer back, the helicopter flew off) is let be for a while:
    // the bot looks at the screen as if it were not there.
    if (!opener_.empty()) {
        cooldown_[opener_] = view.gameTime + OPENER_COOLDOWN;
        opener_.clear();
    }
    BotView seen = view;
    for (const auto& [target, until] : cooldown_) {
        if (view.gameTime < until) seen.visible.erase(target);
    }
    Action action = Board(seen);
    if (action.kind == Action::Kind::Tap && IsOpener(seen, action.from)) opener_ = action.from;
    return action;
}

bool BotBrain::IsOpener(const BotView& view, const std::string& target) {
    static const char* const OPENERS[] = {"shop", "speed", "wheel", "ruby", "helicopter", "career", "breach"};
    for (const char* name : OPENERS) {
        if (target == name) return true;
    }
    for (const BotView::Socket& s : view.sockets) {
        if (s.bonus && s.locked && target == Socket(s.index)) return true;
    }
    return false;
}

BotBrain::Action BotBrain::FirstUntried(const std::string& panel, const std::vector<Action>& options) {
    if (panel != attemptsPanel_) {
        attemptsPanel_ = panel;
        attempts_.clear();
    }
    for (const Action& option : options) {
        if (option.kind != Action::Kind::Tap) return option;
        int& tries = attempts_[option.from];
        if (tries >= TRIES_PER_TARGET) continue;
        ++tries;
        return option;
    }
    // Everything refused: look again in a moment (the panel may be animating
    // or lie under another one).
    attempts_.clear();
    buried_ = panel;
    return Action::Wait(1.0, true, "nothing on " + panel + " answers");
}

BotBrain::Action BotBrain::Panel(const BotView& view, const std::string& panel) {
    if (panel != attemptsPanel_) {
        attemptsPanel_ = panel;
        attempts_.clear();
    }
    const bool videoTried = attempts_[panel + ".watch"] >= TRIES_PER_TARGET;
    if (panel == "reload") return Reload(view);
    if (panel == "shop") return Shop(view);
    if (panel == "wheel" && (view.wheelTurning || view.gameTime < spinUntil_)) {
        return Action::Wait(0.5, false, "the wheel is turning");
    }
    Choices choices{panel, !watchVideos_ || videoTried};
    ChoicesOn(view, choices);
    if (choices.waitForVideo) return Action::Wait(VIDEO_LOAD_WAIT, false, "waiting for a video");
    Action chosen = FirstUntried(panel, choices.options);
    Count(view, panel, chosen);
    return chosen;
}

// A video offer is taken first when videos are allowed; while the next
// video loads the player waits a moment, and an offer that keeps not
// working is left alone like any other button.
void BotBrain::Choices::Video(const BotView& view, bool wanted, const char* why) {
    if (!wanted || noVideo) return;
    if (view.adState == "ready") {
        options.push_back(Action::Tap(panel + ".watch", why));
        return;
    }
    waitForVideo = view.adState == "loading" || view.adState == "idle";
}

void BotBrain::ChoicesOn(const BotView& view, Choices& c) {
    const std::string& panel = c.panel;
    if (panel == "offline") {
        c.Video(view, true, "double the offline earnings with a video");
        c.Tap("offline.claim", "claim the offline earnings");
    } else if (panel == "bonus") {
        c.Tap("bonus.claim", "claim the level bonus");
    } else if (panel == "reveal") {
        c.Tap("reveal.close", "admire the new weapon");
    } else if (panel == "unlock") {
        c.Video(view, true, "open the bonus socket with a video");
        c.Tap("unlock.close", "no video for the bonus socket");
    } else if (panel == "speed") {
        SpeedChoices(view, c);
    } else if (panel == "wheel") {
        WheelChoices(view, c);
    } else if (panel == "helicopter-offer") {
        c.Video(view, true, "the helicopter's coins for a video");
        c.Tap("helicopter-offer.close", "no video for the helicopter");
    } else if (panel == "breach") {
        if (view.breachOpen && BreachPays(view)) c.Tap("breach.go", "breach: start again with the medals");
        c.Tap("breach.close", "not yet time to breach");
    } else if (panel == "ruby") {
        c.Video(view, true, "free rubies for a video");
        c.Tap("ruby.close", "no video for rubies");
    } else {
        c.Tap(panel + ".close", "close " + panel);
        c.Tap(panel + ".claim", "claim");
    }
}

void BotBrain::SpeedChoices(const BotView& view, Choices& c) {
    const bool guideWantsIt = view.guideHint == "speedUpGuide";
    if (guideWantsIt && view.rubies >= Const::SPEED_BOOST_COST)
        c.Tap("speed.buy", "the guide asks for the boost");
    c.Video(view, !view.boostRunning && view.speedVideosLeft > 0, "boost with a video");
    if (!view.boostRunning && view.rubies >= Const::SPEED_BOOST_COST)
        c.Tap("speed.buy", "buy the speed boost");
    c.Tap("speed.close", "done with the boost");
    // The guide keeps the panel open until the boost is bought.
    if (view.rubies >= Const::SPEED_BOOST_COST) c.Tap("speed.buy", "buy the boost");
}

void BotBrain::WheelChoices(const BotView& view, Choices& c) {
    if (view.guideHint == "wheelOfFortuneSpinGuide" && view.rubies >= Const::WHEEL_SPIN_COST) {
        c.Tap("wheel.spin", "the guide asks for a spin");
    }
    c.Video(view, view.wheelVideosLeft > 0, "a free spin for a video");
    if (WantsSpin(view)) c.Tap("wheel.spin", "spin the wheel");
    c.Tap("wheel.close", "done with the wheel");
    if (view.rubies >= Const::WHEEL_SPIN_COST) c.Tap("wheel.spin", "spin the wheel");
}

// What the player's choice on a panel adds to the tally and to its waits.
void BotBrain::Count(const BotView& view, const std::string& panel, const Action& chosen) {
    if (chosen.from == "breach.go") ++tally_.breaches;
    if (chosen.from == panel + ".watch") {
        ++tally_.videos;
        if (panel == "ruby") lastRubyVideo_ = view.gameTime;
        if (panel == "wheel") spinUntil_ = view.gameTime + SPIN_WAIT;
    } else if (chosen.from == "speed.buy") {
        ++tally_.boostsBought;
        lastBoost_ = view.gameTime;
    } else if (chosen.from == "wheel.spin") {
        ++tally_.spinsBought;
        spinUntil_ = view.gameTime + SPIN_WAIT;
    }
}

BotBrain::Action BotBrain::Reload(const BotView& view) {
    if (attemptsPanel_ != "reload") {
        attemptsPanel_ = "reload";
        attempts_.clear();
    }
    std::vector<Action> options;
    // The guide wants one paid reload, and keeps the panel open until then.
    if (view.guideHint == "reloadGuide" && view.rubies >= Const::RELOAD_COST) {
        options.push_back(Action::Tap("reload.pay", "the guide asks for a reload"));
    }
    // Opened for a worn weapon that nothing on the board beats: a video
    // reloads it for free. Otherwise it goes, and the socket takes a spare.
    const Spares spares = FindSpares(view);
    const bool betterSpare = spares.best >= 0 && LevelAt(view, spares.best) >= reloadLevel_;
    if (reloadIntent_ == Intent::Worn && watchVideos_ && !betterSpare &&
        attempts_["reload.watch"] < TRIES_PER_TARGET) {
        if (view.adState == "ready") {
            options.push_back(Action::Tap("reload.watch", "reload with a video"));
        } else if (view.adState == "loading" || view.adState == "idle") {
            return Action::Wait(VIDEO_LOAD_WAIT, false, "waiting for a video");
        }
    }
    // Rubies buy more elsewhere.
    options.push_back(Action::Tap("reload.dismantle", "dismantle the weapon"));
    if (view.rubies >= Const::RELOAD_COST) options.push_back(Action::Tap("reload.pay", "reload with rubies"));
    options.push_back(Action::Tap("reload.close", "leave the weapon"));
    Action chosen = FirstUntried("reload", options);
    if (chosen.from == "reload.pay") ++tally_.reloadsBought;
    if (chosen.from == "reload.dismantle") ++tally_.dismantled;
    if (chosen.from == "reload.watch") ++tally_.videos;
    return chosen;
}

int BotBrain::LevelAt(const BotView& view, int cell) {
    for (const BotView::Cell& c : view.cells) {
        if (c.index == cell && c.piece) return c.piece->level;
    }
    return 0;
}

BotBrain::Spares BotBrain::FindSpares(const BotView& view) {
    Spares out;
    int working = 0;
    for (const BotView::Socket& s : view.sockets) working += s.weapon && !s.broken && !s.bonus;
    const bool full = view.EmptyCells() == 0;
    // Highest first; among equals the lowest cell.
    std::vector<const BotView::Cell*> weapons;
    for (const BotView::Cell& c : view.cells) {
        if (c.piece && Usable(*c.piece)) weapons.push_back(&c);
    }
    std::stable_sort(weapons.begin(), weapons.end(), [](const BotView::Cell* a, const BotView::Cell* b) {
        return a->piece->level > b->piece->level;
    });
    if (weapons.empty()) return out;
    // The lone weapon at the top waits for its partner: it is the next
    // level on its way, and firing it throws that away.
    const int levels = static_cast<int>(view.prices.size());
    const bool atTop = levels > 0 && view.unlockedLevel >= levels;
    const int top = weapons[0]->piece->level;
    const bool lone = weapons.size() < 2 || weapons[1]->piece->level < top;
    size_t first = 0;
    if (lone && !atTop && top >= view.unlockedLevel - 1) {
        out.kept = weapons[0]->index;
        first = 1;
    }
    // With no gun earning, or no room left, the best other weapon fires at
    // once (the kept one only when it is all there is). At the top level
    // nothing merges any more: the best fire.
    const bool patient = working > 0 && !full && !atTop;
    if (!patient) {
        out.best = weapons[first < weapons.size() ? first : 0]->index;
        return out;
    }
    // Otherwise the line takes the weakest weapon that is still worth a
    // socket: the ones above it are on their way to the next level, and
    // the ones far below are better merged up than fired.
    const int worth = view.unlockedLevel - SPARE_BELOW_TOP;
    for (size_t i = first; i < weapons.size() && weapons[i]->piece->level >= worth; ++i) {
        out.best = weapons[i]->index;
    }
    return out;
}

BotBrain::Action BotBrain::Shop(const BotView& view) {
    if (shopBuys_ < SHOP_BUYS_PER_VISIT && view.EmptyCells() > 0) {
        if (const int bargain = RubyBargain(view); bargain >= 0) {
            if (!InReach(view, bargain)) return ScrollTo(view, bargain);
            ++shopBuys_;
            scrolls_ = 0;
            ++tally_.rubyWeapons;
            return Action::Tap("shop." + Row(bargain), "a bargain for rubies");
        }
        if (const int partner = PartnerToBuy(view); partner >= 0) {
            if (!InReach(view, partner)) return ScrollTo(view, partner);
            ++shopBuys_;
            scrolls_ = 0;
            ++tally_.weaponsBought;
            return Action::Tap("shop." + Row(partner), "a partner for a lone weapon");
        }
        const Buy buy = CheapestCoinBuy(view);
        if (buy.inShop && buy.price <= view.coins) {
            if (!InReach(view, buy.index)) return ScrollTo(view, buy.index);
            ++shopBuys_;
            scrolls_ = 0;
            ++tally_.weaponsBought;
            return Action::Tap("shop." + Row(buy.index), "the shop's row is the better buy");
        }
    }
    return FirstUntried("shop", {Action::Tap("shop.close", "done shopping")});
}

std::string BotBrain::Row(int index) {
    return "buy:" + std::to_string(index);
}

bool BotBrain::InReach(const BotView& view, int index) {
    // A row under the list's top or bottom band is drawn but takes no touch.
    const auto row = view.rows.find(index);
    return view.IsVisible(Row(index)) && row != view.rows.end() && row->second > SHOP_LIST_BOTTOM &&
           row->second < SHOP_LIST_TOP;
}

BotBrain::Action BotBrain::ScrollTo(const BotView& view, int index) {
    // Rows out of the list's window take no touch: drag the list until the
    // row sits in the middle, a screen's height at most per drag.
    const auto row = view.rows.find(index);
    if (row == view.rows.end() || ++scrolls_ > SCROLLS_PER_ROW) {
        scrolls_ = 0;
        return FirstUntried("shop", {Action::Tap("shop.close", "the row is out of reach")});
    }
    const double shift = std::clamp(SHOP_LIST_MIDDLE - row->second, -SCROLL_REACH, SCROLL_REACH);
    const platform::Vec2 from{SCROLL_X, SCROLL_START};
    Action a = Action::Drag("", "", "scroll the shop to level " + std::to_string(index + 1));
    a.fromPoint = from;
    a.toPoint = platform::Vec2{from.x, static_cast<float>(from.y - shift)};
    return a;
}

BotBrain::Buy BotBrain::CheapestCoinBuy(const BotView& view) const {
    // Per buy of the first weapon; the buy button wins a near tie (fewer taps).
    const auto unitPrice = [&](int index, bool inShop) {
        return view.prices[static_cast<size_t>(index)] / std::ldexp(1.0, index) * (inShop ? 1.05 : 1.0);
    };
    std::vector<std::pair<int, bool>> options;
    if (view.buyIndex >= 0 && view.buyIndex < static_cast<int>(view.prices.size())) {
        options.emplace_back(view.buyIndex, false);
    }
    if (view.IsVisible("shop")) {
        for (int i = std::max(0, view.buyIndex - SHOP_ROWS_BELOW_BUY);
             i < static_cast<int>(view.prices.size()); ++i) {
            if (view.ShopOffers(i) && !view.ShopCostsRubies(i) && i != view.buyIndex)
                options.emplace_back(i, true);
        }
    }
    // The best buy overall, and the best one the coins reach: a player takes
    // the one in reach unless saving a little longer is clearly better.
    Buy best, reach;
    double bestUnit = 0, reachUnit = 0;
    for (const auto& [index, inShop] : options) {
        const double unit = unitPrice(index, inShop);
        const double price = view.prices[static_cast<size_t>(index)];
        if (best.index < 0 || unit < bestUnit) {
            best = {index, inShop, price};
            bestUnit = unit;
        }
        if (price <= view.coins && (reach.index < 0 || unit < reachUnit)) {
            reach = {index, inShop, price};
            reachUnit = unit;
        }
    }
    if (reach.index >= 0 && reachUnit <= bestUnit * SAVE_UP_FACTOR) return reach;
    return best;
}

int BotBrain::PartnerToBuy(const BotView& view) const {
    if (!view.IsVisible("shop") || view.EmptyCells() == 0) return -1;
    std::map<int, int> count;
    for (const BotView::Cell& c : view.cells) {
        if (c.piece && Usable(*c.piece)) ++count[c.piece->level];
    }
    // Below what the buy button sells: above it the ordinary buying decides.
    int best = -1;
    for (const auto& [level, n] : count) {
        const int index = level - 1;
        if (n != 1 || index >= view.buyIndex || !view.ShopOffers(index) || view.ShopCostsRubies(index))
            continue;
        const double price = view.prices[static_cast<size_t>(index)];
        if (price <= view.coins * PARTNER_SHARE) best = index;
    }
    return best;
}

int BotBrain::RubyBargain(const BotView& view) const {
    if (!view.IsVisible("shop")) return -1;
    int best = -1;
    for (int i = 0; i < static_cast<int>(view.rubyPrices.size()); ++i) {
        if (!view.ShopOffers(i) || !view.ShopCostsRubies(i)) continue;
        const double price = view.rubyPrices[static_cast<size_t>(i)];
        if (price >= 0 && price <= RUBY_BARGAIN && price <= view.rubies) best = i;
    }
    return best;
}

bool BotBrain::WantsSpin(const BotView& view) const {
    return view.IsVisible("wheel") && view.rubies >= Const::WHEEL_SPIN_COST;
}

bool BotBrain::WantsBoost(const BotView& view) const {
    if (view.boostRunning || !view.IsVisible("speed")) return false;
    int guns = 0;
    for (const BotView::Socket& s : view.sockets) guns += s.weapon && !s.broken;
    if (guns < BOOST_MIN_GUNS) return false;
    if (watchVideos_ && view.speedVideosLeft > 0) return true;
    // A spin goes further than a boost: rubies for a spin are kept for one.
    return view.rubies >= Const::SPEED_BOOST_COST && view.rubies < Const::WHEEL_SPIN_COST;
}

BotBrain::Action BotBrain::FollowHint(const BotView& view) {
    // The guide's pointing hand names the control; merging, shooting and the
    // panels' buttons come through the ordinary play below.
    struct Pointer {
        const char* hint;
        const char* target;
    };
    static const Pointer POINTERS[] = {{"buyGuide", "buy"},
                                       {"lockedSocketGuide", "socket:4"},
                                       {"shopGuide", "shop"},
                                       {"speedUpButtonGuide", "speed"},
                                       {"helicopterGuide", "helicopter"},
                                       {"wheelOfFortuneGuide", "wheel"}};
    for (const Pointer& p : POINTERS) {
        if (view.guideHint != p.hint || !view.IsVisible(p.target)) continue;
        if (std::string(p.target) == "helicopter" && !view.helicopterTappable) continue;
        explored_[p.target] = true;
        if (std::string(p.target) == "buy") ++tally_.weaponsBought;
        return Action::Tap(p.target, std::string("the guide points at ") + p.target);
    }
    if (view.guideHint == "socketGuide") {
        for (const BotView::Socket& s : view.sockets) {
            if (s.weapon && !s.locked && view.IsVisible(Socket(s.index))) {
                reloadIntent_ = Intent::Worn;
                reloadLevel_ = 99;  // the guide wants it reloaded
                return Action::Tap(Socket(s.index), "the guide points at a socket");
            }
        }
    }
    return Action::Wait(0, false, "");
}

BotBrain::Action BotBrain::Board(const BotView& view) {
    if (auto a = Tidy(view)) return *a;
    if (auto a = Merge(view)) return *a;
    if (auto a = FillTheLine(view)) return *a;
    if (auto a = Spend(view)) return *a;
    if (auto a = Explore(view)) return *a;
    if (auto a = MakeRoom(view)) return *a;
    return Action::Wait(1.0, true, "nothing worth doing");
}

std::optional<BotBrain::Action> BotBrain::Tidy(const BotView& view) {
    // A weapon left hanging by a panel goes back to its cell first.
    for (const BotView::Stray& stray : view.strays) {
        Action a = Action::Drag("", Cell(stray.cell), "put a stray weapon back");
        a.fromPoint = {static_cast<float>(stray.x), static_cast<float>(stray.y)};
        return a;
    }
    // Crates: a tap opens them.
    for (const BotView::Cell& c : view.cells) {
        if (c.piece && c.piece->crate && !c.piece->opened) return Action::Tap(Cell(c.index), "open a crate");
    }
    if (Action hinted = FollowHint(view); hinted.kind != Action::Kind::Wait) return hinted;
    if (view.breachOpen && view.IsVisible("breach") && BreachPays(view)) {
        return Action::Tap("breach", "the last wall has fallen: look at the breach");
    }
    return std::nullopt;
}

// The highest pair first.
std::optional<BotBrain::Action> BotBrain::Merge(const BotView& view) {
    const int levels = static_cast<int>(view.prices.size());
    int pairFrom = -1, pairTo = -1, pairLevel = 0;
    std::map<int, int> firstOfLevel;
    for (const BotView::Cell& c : view.cells) {
        if (!c.piece || !Usable(*c.piece)) continue;
        const int level = c.piece->level;
        if (levels > 0 && level >= levels) continue;  // the top weapon merges no further
        const auto it = firstOfLevel.find(level);
        if (it == firstOfLevel.end()) {
            firstOfLevel[level] = c.index;
        } else if (level > pairLevel) {
            pairFrom = c.index;
            pairTo = it->second;
            pairLevel = level;
        }
    }
    if (pairFrom < 0) return std::nullopt;
    ++tally_.merges;
    return Action::Drag(Cell(pairFrom), Cell(pairTo), "merge two of level " + std::to_string(pairLevel));
}

// The firing line: full, with the best weapons the board can spare.
std::optional<BotBrain::Action> BotBrain::FillTheLine(const BotView& view) {
    const Spares spares = FindSpares(view);
    for (const BotView::Socket& s : view.sockets) {
        if (s.weapon && s.broken && view.IsVisible(Socket(s.index))) {
            reloadIntent_ = Intent::Worn;
            reloadLevel_ = s.weapon->level;
            return Action::Tap(Socket(s.index), "a weapon wore out");
        }
    }
    for (const BotView::Socket& s : view.sockets) {
        if (s.weapon || s.locked || !view.IsVisible(Socket(s.index))) continue;
        // The bonus socket gives its weapon back: the kept one may fire there.
        const int pick = s.bonus && spares.kept >= 0 ? spares.kept : spares.best;
        if (pick < 0) continue;
        return Action::Drag(Cell(pick), Socket(s.index),
                            "fill a socket with level " + std::to_string(LevelAt(view, pick)));
    }
    if (spares.best < 0) return std::nullopt;
    // A much better spare replaces the weakest gun.
    int weakest = -1, weakestLevel = 0;
    for (const BotView::Socket& s : view.sockets) {
        if (!s.weapon || s.broken || s.bonus || !view.IsVisible(Socket(s.index))) continue;
        if (weakest < 0 || s.weapon->level < weakestLevel) {
            weakest = s.index;
            weakestLevel = s.weapon->level;
        }
    }
    // Only a gun that fell far behind the board: the ones at the top
    // of the board are on their way to the next level. At the top level
    // nothing merges on, and any better spare is worth its socket.
    const int levels = static_cast<int>(view.prices.size());
    const bool atTop = levels > 0 && view.unlockedLevel >= levels;
    const int behind = atTop ? 0 : SPARE_BELOW_TOP + 1;
    const int step = atTop ? 1 : UPGRADE_STEP;
    if (weakest >= 0 && weakestLevel < view.unlockedLevel - behind &&
        LevelAt(view, spares.best) >= weakestLevel + step) {
        reloadIntent_ = Intent::Upgrade;
        reloadLevel_ = weakestLevel;
        return Action::Tap(Socket(weakest), "make room for a better gun");
    }
    return std::nullopt;
}

// Coins where they go furthest, then rubies and videos.
std::optional<BotBrain::Action> BotBrain::Spend(const BotView& view) {
    // A lone weapon whose partner the shop sells for coins: one purchase
    // merges it up, and often a whole ladder of lone weapons above it.
    if (view.EmptyCells() > 0 && view.IsVisible("shop")) {
        if (const int partner = PartnerToBuy(view); partner >= 0) return Action::Tap("shop", "buy a partner");
    }
    if (view.EmptyCells() > 0 && view.IsVisible("buy")) {
        const Buy buy = CheapestCoinBuy(view);
        if (buy.index >= 0 && buy.price <= view.coins) {
            if (!buy.inShop) {
                ++tally_.weaponsBought;
                return Action::Tap("buy", "buy a weapon");
            }
            return Action::Tap("shop", "the shop sells it cheaper");
        }
        if (RubyBargain(view) >= 0) return Action::Tap("shop", "a bargain for rubies in the shop");
    }
    // Rubies: a spin, or a boost while the guns fire.
    if (WantsSpin(view)) return Action::Tap("wheel", "rubies for a spin");
    if (WantsBoost(view)) return Action::Tap("speed", "boost the guns");
    if (!watchVideos_ || view.adState != "ready") return std::nullopt;
    if (view.wheelVideosLeft > 0 && view.IsVisible("wheel")) return Action::Tap("wheel", "a free spin");
    for (const BotView::Socket& s : view.sockets) {
        if (s.bonus && s.locked && view.IsVisible(Socket(s.index))) {
            return Action::Tap(Socket(s.index), "open the bonus socket for a video");
        }
    }
    if (view.helicopterTappable && view.IsVisible("helicopter")) {
        return Action::Tap("helicopter", "the helicopter brings coins");
    }
    if (view.IsVisible("ruby") && view.gameTime - lastRubyVideo_ > RUBY_VIDEO_EVERY &&
        view.rubies < Const::WHEEL_SPIN_COST) {
        return Action::Tap("ruby", "free rubies");
    }
    return std::nullopt;
}

// New buttons are worth a look (the guide brings them out one by one).
std::optional<BotBrain::Action> BotBrain::Explore(const BotView& view) {
    if (view.helicopterTappable && view.IsVisible("helicopter") && !explored_["helicopter"]) {
        explored_["helicopter"] = true;
        return Action::Tap("helicopter", "what does the helicopter bring?");
    }
    for (const BotView::Socket& s : view.sockets) {
        const std::string name = Socket(s.index);
        if (s.bonus && s.locked && view.IsVisible(name) && !explored_[name]) {
            explored_[name] = true;
            return Action::Tap(name, "what is the locked socket?");
        }
    }
    for (const char* button : {"shop", "speed", "wheel"}) {
        if (view.IsVisible(button) && !explored_[button]) {
            explored_[button] = true;
            return Action::Tap(button, std::string("a look at the new ") + button + " button");
        }
    }
    return std::nullopt;
}

// A full board with nothing to merge and nowhere to shoot: sell the
// weakest weapon for half its price to make room.
std::optional<BotBrain::Action> BotBrain::MakeRoom(const BotView& view) {
    if (view.EmptyCells() > 0) return std::nullopt;
    int weakest = -1;
    for (const BotView::Cell& c : view.cells) {
        if (!c.piece || !Usable(*c.piece)) continue;
        if (weakest < 0 || c.piece->level < view.cells[static_cast<size_t>(weakest)].piece->level) {
            weakest = c.index;
        }
    }
    if (weakest < 0 || view.cells[static_cast<size_t>(weakest)].piece->level >= view.HighestWeapon()) {
        return std::nullopt;
    }
    ++tally_.trashed;
    return Action::Drag(Cell(weakest), "trash", "sell the weakest weapon to make room");
}
