#pragma once
// The bot's judgement: given what is on screen, the one thing a sensible
// player would do next. It claims what is offered, opens crates, merges,
// keeps the firing line full of its best weapons, buys where a coin goes
// furthest, spends rubies on the boost, the wheel and bargains in the shop,
// takes video offers when allowed, and looks at every new button once (which
// is how it follows the guide). It keeps a little memory of its own (what it
// tried, what it has seen), never the game's.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bot/BotBreach.h"
#include "bot/BotView.h"
#include "platform/Math.h"

class BotBrain {
  public:
    struct Action {
        enum class Kind { Wait, Tap, Drag };
        Kind kind = Kind::Wait;
        std::string from;  // the named target (tap) or where a drag starts
        std::string to;    // where a drag ends
        // A drag between two canvas points, when the names are empty.
        platform::Vec2 fromPoint{}, toPoint{};
        double seconds = 0;
        // A wait because nothing is worth doing (not a video or a turning wheel).
        bool idle = false;
        std::string why;

        static Action Tap(std::string target, std::string why);
        static Action Drag(std::string from, std::string to, std::string why);
        static Action Wait(double seconds, bool idle, std::string why);
    };
    // What the bot has spent its rubies and videos on, for the report.
    struct Tally {
        int boostsBought = 0, spinsBought = 0, rubyWeapons = 0, reloadsBought = 0;
        int videos = 0, weaponsBought = 0, merges = 0, trashed = 0, dismantled = 0, breaches = 0;
    };

    explicit BotBrain(bool watchVideos) : watchVideos_(watchVideos) {}
    BotBrain(const BotBrain&) = delete;
    BotBrain& operator=(const BotBrain&) = delete;

    Action Decide(const BotView& view);
    // A relaunched game shows its controls anew, and its clock starts again.
    void OnRestart();
    const Tally& Counts() const { return tally_; }

    // Seconds a wheel spin turns before it pays (wheel.json's rotationDuration).
    static constexpr double SPIN_WAIT = 4.5;

  private:
    Action Panel(const BotView& view, const std::string& panel);
    Action Reload(const BotView& view);
    Action Shop(const BotView& view);
    // What a panel offers the player, best first.
    struct Choices {
        std::string panel;
        bool noVideo = false;  // videos not allowed, or this panel's offer kept failing
        std::vector<Action> options{};
        bool waitForVideo = false;
        void Tap(std::string target, std::string why) {
            options.push_back(Action::Tap(std::move(target), std::move(why)));
        }
        void Video(const BotView& view, bool wanted, const char* why);
    };
    void ChoicesOn(const BotView& view, Choices& choices);
    void SpeedChoices(const BotView& view, Choices& choices);
    void WheelChoices(const BotView& view, Choices& choices);
    void Count(const BotView& view, const std::string& panel, const Action& chosen);
    // The board's moves, in the order they are looked for.
    Action Board(const BotView& view);
    std::optional<Action> Tidy(const BotView& view);
    std::optional<Action> Merge(const BotView& view);
    std::optional<Action> FillTheLine(const BotView& view);
    std::optional<Action> Spend(const BotView& view);
    std::optional<Action> Explore(const BotView& view);
    std::optional<Action> MakeRoom(const BotView& view);
    Action FollowHint(const BotView& view);
    Action ScrollTo(const BotView& view, int index);
    static std::string Row(int index);
    static bool InReach(const BotView& view, int index);
    // The first option whose target has not already been tried (without
    // the panel going away) more often than a player would.
    Action FirstUntried(const std::string& panel, const std::vector<Action>& options);
    bool VideoReady(const BotView& view) const { return watchVideos_ && view.adState == "ready"; }
    // The cheapest way to buy one more weapon with coins: the buy button or
    // a coin row of the shop, counted in buys of the first weapon (a weapon
    // of index i is worth 2^i of those, merged).
    struct Buy {
        int index = -1;
        bool inShop = false;
        double price = 0;
    };
    Buy CheapestCoinBuy(const BotView& view) const;
    // A coin row of the shop that pairs a lone board weapon, or -1.
    int PartnerToBuy(const BotView& view) const;
    // A ruby row of the shop at a bargain price, or -1.
    int RubyBargain(const BotView& view) const;
    // The board weapons the firing line may take: the best one, and the lone
    // top weapon that is kept back for its partner (-1 for none).
    struct Spares {
        int best = -1;
        int kept = -1;
    };
    static Spares FindSpares(const BotView& view);
    static int LevelAt(const BotView& view, int cell);
    // Whether tapping `target` should open a panel.
    static bool IsOpener(const BotView& view, const std::string& target);
    bool WantsSpin(const BotView& view) const;
    bool WantsBoost(const BotView& view) const;
    bool BreachPays(const BotView& view) const { return breach_.Pays(view, Played(view)); }
    // Game time over every launch (each one's clock starts again).
    double Played(const BotView& view) const { return playedBefore_ + view.gameTime; }

    bool watchVideos_;
    BotBreach breach_;
    double playedBefore_ = 0, lastClock_ = 0;
    // Why the reload panel was opened: a worn weapon, or room for a better one.
    enum class Intent { Worn, Upgrade };
    Intent reloadIntent_ = Intent::Worn;
    int reloadLevel_ = 0;
    Tally tally_;
    // Tries per target while the same panel stays open.
    std::string attemptsPanel_;
    std::map<std::string, int> attempts_;
    // Buttons looked at once (the guide brings them out one at a time).
    std::map<std::string, bool> explored_;
    std::string opener_;  // a tap that should open a panel, until the next look
    std::string buried_;  // an open panel that answered none of its buttons
    std::map<std::string, double> cooldown_;
    double lastRubyVideo_ = -1e9;
    double lastBoost_ = -1e9;
    double spinUntil_ = 0;  // a spin we paid for is still turning
    int shopBuys_ = 0;      // purchases in the shop's current visit
    int scrolls_ = 0;       // drags of the shop's list towards one row
};
