#pragma once
// The level-up bonus: every wall broken raises the player's level and pays a
// bonus from a fixed schedule (coins, rubies, an extra merge cell, or a cell
// with rubies), presented in this panel as soon as no other panel is open.
//
// A bonus earned but not yet claimed is kept in the store, so one that is
// waiting or shown when the game closes is offered again at the next start.
#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

#include "platform/Multicast.h"
#include "shell/HomePanel.h"
#include "store/Breach.h"
#include "store/Const.h"

namespace platform {
class Label;
}
class TrimNumberText;

class LevelUpBonus : public HomePanel {
  public:
    static constexpr const char* PENDING_KEY = Breach::LEVEL_BONUS_PENDING_KEY;
    static constexpr size_t MAX_PENDING = 100;
    static constexpr int DRAW_ORDER = 170;  // above the other panels: it waits for them anyway
    static constexpr float PLACE_ALONE_X = 90;
    static constexpr float PLACE_SHARED_X = 180;
    // A bonus claimed while the guide runs.
    static inline Multicast<> onClaimInGuide;
    // A bonus won the board a cell, before the count of cells is stored.
    static inline Multicast<> onPlaceWon;

    LevelUpBonus();

    platform::Object* placeItem = nullptr;
    platform::Object* coinItem = nullptr;
    platform::Object* rubyItem = nullptr;
    platform::Label* levelTxt = nullptr;
    platform::Label* healthLevelText = nullptr;
    TrimNumberText* coinTxt = nullptr;
    TrimNumberText* rubyTxt = nullptr;
    float value = 0;
    BonusType type = BonusType::Coin;

    // Fills the panel for a new level and picks its bonus.
    void ShowLevelUpBonus(int newLevel);
    void ClaimClick();

    // The bonus of a new level: the table for the first levels, then rubies
    // for odd levels and coins for even ones.
    static std::pair<BonusType, float> BonusFor(int newLevel);
    static const char* TypeName(BonusType type);

    // The levels whose bonus is earned and not yet claimed, oldest first.
    static std::vector<int> Pending();
    static void AddPending(int level);
    // Takes one level off the list (the first entry of that level).
    static void RemovePending(int level);

    // The level on offer while the panel is shown, 0 otherwise.
    int ShownLevel() const { return shownLevel_; }
    nlohmann::json Describe() const;

  protected:
    void Build() override;
    void OnBackKey() override { ClaimClick(); }

  private:
    static void StorePending(const std::vector<int>& levels);
    int shownLevel_ = 0;
};
