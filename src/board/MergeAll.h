#pragma once
// Merge all: every pair on the board merged at once, lowest levels first, by
// the same merge a drag makes (its animation, the reveal of a new level, the
// guide's counters). A press keeps merging wave after wave until no pair is
// left or a panel opens. Once the player has reached the wall the content
// names, a switch keeps the board merged while the game runs; it stops short
// of a level never seen, so the reveal of a new weapon stays the player's own.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/Object.h"

class UiButton;
class Weapon;

class MergeAll : public platform::Object {
  public:
    static constexpr double AUTO_INTERVAL = 1.0;  // seconds between the switch's looks at the board
    static constexpr double LOOK_INTERVAL = 0.25;
    static constexpr char KEY = 'm';
    static constexpr const char* NOTHING_TO_MERGE = "Nothing to merge";
    static constexpr const char* AUTO_ON = "Auto-merge on";
    static constexpr const char* AUTO_OFF = "Auto-merge off";

    MergeAll() : Object("merger") {}

    // The button and the switch; shown once they are unlocked.
    platform::Object* button = nullptr;
    UiButton* autoSwitch = nullptr;
    static const char* SwitchText(bool on) { return on ? "Auto: on" : "Auto: off"; }

    static bool IsUnlocked();
    static bool IsAutoUnlocked();
    static int AutoWallLevel();

    // The button (and the key): merges what the board holds.
    void OnMergeAllClick();
    // The switch: on and off, with a toast either way.
    void ToggleAutoMerge();
    // Starts one merge of every pair now free to merge, lowest levels first;
    // returns how many pairs it started. Without `newLevels` a pair that
    // would make a level not yet unlocked is left alone.
    int MergeWave(bool newLevels);
    // Two free weapons of a level, in board order, pairs first.
    static std::vector<std::pair<Weapon*, Weapon*>> FreePairs(bool newLevels);

    nlohmann::json Describe() const;

    void OnCreated() override;
    void Update(float dt) override;

  private:
    static bool AnyMerging();
    void ShowUnlocked();

    bool cascading_ = false;
    int shownSwitch_ = -1;  // the switch's caption as last set
    double autoWait_ = 0;
    double lookWait_ = 0;
    int merges_ = 0;  // pairs merged by the button, the key and the switch
};
