/*
 * Pairs up free weapons of equal level and merges them in waves. A press starts a wave and sets a
 * flag; the per-frame update then starts the next wave once no weapon is still merging, until no
 * pair is found or a dialog is open. The switch instead runs single waves on a timer and passes
 * over pairs that would make a level not yet unlocked. Both use the same pair search and the same
 * merge call.
 */
#include "board/MergeAll.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "board/Weapon.h"
#include "platform/Scene.h"
#include "shell/ConfigController.h"
#include "shell/HomeServices.h"
#include "shell/Toast.h"
#include "shell/UiButton.h"
#include "store/PlayerSettings.h"
#include "store/Utils.h"

using Dravik::PlayerSettings;
using Dravik::Utils;

namespace {

void Say(const std::string& text) {
    if (Toast::instance) Toast::instance->ShowMessage(text, 2);
}

}  // namespace

bool MergeAll::IsUnlocked() {
    return Utils::IsGuideDone();
}

// Gives 0 while there is no config controller, a bar that a wall level of 0 or more clears.
int MergeAll::AutoWallLevel() {
    return ConfigController::instance ? ConfigController::Config().autoMergeWallLevel : 0;
}

bool MergeAll::IsAutoUnlocked() {
    return IsUnlocked() && Utils::GetWallLevel() >= AutoWallLevel();
}

void MergeAll::OnCreated() {
    GetScene().Dump().Add(*this, "mergeAll", [this] { return Describe(); });
}

nlohmann::json MergeAll::Describe() const {
    return {{"unlocked", IsUnlocked()},         {"autoUnlocked", IsAutoUnlocked()},
            {"autoWallLevel", AutoWallLevel()}, {"auto", PlayerSettings::IsAutoMerge()},
            {"cascading", cascading_},          {"merges", merges_}};
}

std::vector<std::pair<Weapon*, Weapon*>> MergeAll::FreePairs(bool newLevels) {
    HomeServices* home = HomeServices::instance;
    if (!home || !home->mergingManager) return {};
    const int topLevel = static_cast<int>(home->weaponTemplates.size());
    // The weapon in the player's hand (dragged, or picked up to be placed) stays theirs.
    const platform::Object* held = home->mergingManager->GetScene().PointerOwner();
    std::map<int, std::vector<Weapon*>> byLevel;
    for (MergingPlace* place : home->mergingManager->places) {
        Weapon* weapon = place->GetWeapon();
        if (!weapon || weapon->shooting || weapon->isMerging || weapon == held ||
            weapon == Weapon::picked.Get())
            continue;
        // The top level equals the number of templates, so a weapon there has nothing to become.
        if (weapon->level >= topLevel) continue;
        if (!newLevels && weapon->level + 1 > Utils::GetUnlockedWeaponLevel()) continue;
        byLevel[weapon->level].push_back(weapon);
    }
    std::vector<std::pair<Weapon*, Weapon*>> pairs;
    for (auto& [level, weapons] : byLevel) {
        // A merge that reveals a level is the wave's last: the reveal opens
        // over the board, and the levels above wait for it to be seen.
        const bool reveals = level + 1 > Utils::GetUnlockedWeaponLevel();
        for (size_t i = 0; i + 1 < weapons.size(); i += 2) {
            // The later place moves onto the earlier: with level 1 in places 0, 3 and 5, the
            // weapon from 3 moves onto the one in 0, and the one in 5 is left over.
            pairs.emplace_back(weapons[i + 1], weapons[i]);
            if (reveals) return pairs;
        }
    }
    return pairs;
}

int MergeAll::MergeWave(bool newLevels) {
    HomeServices* home = HomeServices::instance;
    if (!home || !IsUnlocked() || home->IsDialogShowed()) return 0;
    // The pairs are fixed before the first merge and share no weapon, so whatever this wave
    // produces waits for a later one.
    const auto pairs = FreePairs(newLevels);
    // The merges run one after another in this call: each goes through the
    // same steps as a drag, lowest level first.
    for (auto [mover, target] : pairs) mover->MergeWith(*target);
    merges_ += static_cast<int>(pairs.size());
    return static_cast<int>(pairs.size());
}

bool MergeAll::AnyMerging() {
    HomeServices* home = HomeServices::instance;
    if (!home || !home->mergingManager) return false;
    return std::any_of(home->mergingManager->places.begin(), home->mergingManager->places.end(),
                       [](MergingPlace* place) {
                           const Weapon* weapon = place->GetWeapon();
                           return weapon && weapon->isMerging;
                       });
}

void MergeAll::OnMergeAllClick() {
    HomeServices* home = HomeServices::instance;
    // MergeWave also returns 0 when a dialog is open; leaving here first keeps that case from
    // showing the toast.
    if (!IsUnlocked() || !home || home->IsDialogShowed()) return;
    if (MergeWave(true) > 0) {
        cascading_ = true;
    } else if (!AnyMerging()) {
        Say(NOTHING_TO_MERGE);
    }
}

void MergeAll::ToggleAutoMerge() {
    if (!IsAutoUnlocked()) return;
    const bool on = !PlayerSettings::IsAutoMerge();
    PlayerSettings::SetAutoMerge(on);
    autoWait_ = 0;
    Say(on ? AUTO_ON : AUTO_OFF);
}

void MergeAll::ShowUnlocked() {
    if (button && button->IsActive() != IsUnlocked()) button->SetActive(IsUnlocked());
    if (!autoSwitch) return;
    if (autoSwitch->IsActive() != IsAutoUnlocked()) autoSwitch->SetActive(IsAutoUnlocked());
    const int on = PlayerSettings::IsAutoMerge() ? 1 : 0;
    // The remembered value starts at -1, matching neither state, so the first look sets the
    // caption.
    if (on != shownSwitch_) {
        shownSwitch_ = on;
        autoSwitch->SetText(SwitchText(on == 1));
    }
}

void MergeAll::Update(float dt) {
    HomeServices* home = HomeServices::instance;
    if (!home) return;
    if (GetScene().KeyPressedThisFrame(KEY)) OnMergeAllClick();
    if (cascading_ && !AnyMerging()) cascading_ = !home->IsDialogShowed() && MergeWave(true) > 0;
    // The store is read a few times a second, not every frame.
    lookWait_ += dt;
    if (lookWait_ < LOOK_INTERVAL) return;
    // Time is added in whole looks. With frames of 0.1 s a look comes every third frame and adds
    // 0.3, so the fourth look reaches 1.2 and passes the interval of 1.
    autoWait_ += lookWait_;
    lookWait_ = 0;
    ShowUnlocked();
    if (!PlayerSettings::IsAutoMerge() || !IsAutoUnlocked()) {
        autoWait_ = 0;
        return;
    }
    if (autoWait_ < AUTO_INTERVAL) return;
    autoWait_ = 0;
    // The timer is already back at zero, so a wave skipped because weapons are merging is tried
    // again an interval later.
    if (!AnyMerging()) MergeWave(false);
}
