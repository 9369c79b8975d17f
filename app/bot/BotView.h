#pragma once
// What a player sees on the home screen, read from the state dump: the
// counters, the board and its pieces, the firing line, the wall, the open
// panels and their offers, the buttons on show and the last messages. The bot
// decides from this alone; it never looks at the store or inside components.
// A member the dump does not have (yet) reads as nothing on screen.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

class BotView {
  public:
    struct Piece {
        int id = 0;
        bool crate = false;
        int level = 0;  // one-based; for a crate the level inside
        int durability = 0;
        int maxDurability = 0;
        bool shooting = false;  // in a socket (the bonus socket's weapon stays on its cell)
        bool merging = false;
        bool opened = false;  // a crate that is opening
    };
    struct Cell {
        int index = 0;
        std::optional<Piece> piece;
    };
    struct Socket {
        int index = 0;
        bool bonus = false;
        bool locked = false;
        bool broken = false;
        std::optional<Piece> weapon;
    };

    // A weapon left off its cell: a panel opened while it was being dragged,
    // and it waits where it was dropped (the trash bar stays up meanwhile).
    struct Stray {
        int cell = 0;         // its own cell
        double x = 0, y = 0;  // where it is, canvas pixels
    };

    static BotView Read(const nlohmann::json& dump);

    double gameTime = 0;
    double wallTime = 0;
    double coins = 0;
    double rubies = 0;
    double totalCoins = 0;
    double exactCoins = 0;  // the lifetime coin total, double precision
    std::vector<Cell> cells;
    std::vector<Socket> sockets;
    int wallLevel = 0;
    double wallHealth = 0;
    double wallFullHealth = 0;
    bool wallStanding = true;  // false while it falls and the next slides in
    double earningPerSec = 0;  // the figures under the sockets (boost included)
    double damagePerSec = 0;
    // The home buy button: the weapon index it sells and its price; the
    // weapon shop's prices by weapon index.
    int buyIndex = 0;
    int unlockedLevel = 1;  // the highest weapon reached (the shop and the career page show it)
    std::vector<double> prices;
    std::vector<double> rubyPrices;
    // Open home-screen panels, top one last as the dump lists them.
    std::vector<std::string> panels;
    bool shellDialog = false;  // one of the shell's stacked dialogs is up
    std::vector<std::string> toasts;
    // Named objects on screen (active); the guide hides its later buttons.
    std::set<std::string> visible;
    // The weapon shop's rows by weapon index: their height on screen (UI
    // units, y up), on show or scrolled away.
    std::map<int, double> rows;
    std::vector<Stray> strays;
    bool boostRunning = false;
    double boostRemaining = 0;
    int speedVideosLeft = 0;
    int wheelVideosLeft = 0;
    bool wheelTurning = false;
    std::string helicopterState = "away";
    bool helicopterTappable = false;
    std::string adState = "idle";
    double adRemaining = 0;
    double offlineValue = 0;
    bool bonusShown = false;
    int bonusLevel = 0;     // the level the bonus panel celebrates, while it is shown
    std::string guideHint;  // the hint on show, empty for none
    // The breach: whether it is offered, what it would gain, what is owned.
    bool breachOpen = false;
    int breachGain = 0;
    int wallsBroken = 0;  // in this run, the last wall counted each time it fell
    int medals = 0;
    int runs = 0;                      // breaches made
    double bonus = 1, bonusAfter = 1;  // the medals' factor now and after a breach

    bool IsOpen(const std::string& panel) const;
    bool IsVisible(const std::string& name) const { return visible.count(name) > 0; }
    // The number of cells with no piece.
    int EmptyCells() const;
    // The level reached on the board or in the sockets.
    int HighestWeapon() const;
    // Weapon indices the weapon shop offers, and whether each costs rubies.
    bool ShopOffers(int index) const;
    bool ShopCostsRubies(int index) const;
    double BuyPrice() const;
};
