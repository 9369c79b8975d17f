/*
 * Puts an opening time on top of the plain socket. The closing moment is kept in the store and the
 * unlocked flag follows it: Start sets the flag from the slot's state, UnlockSocket writes both,
 * and Update calls Expire once the slot is no longer active. Locking, placing, picking and tapping
 * all depend on that flag through IsLocked.
 */
#include "firing/WeaponSocketLocked.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "board/Weapon.h"
#include "firing/ShootWeapon.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Shape.h"
#include "shell/Haptics.h"
#include "shell/HomeServices.h"
#include "shell/Toast.h"
#include "store/CUtils.h"
#include "store/Utils.h"

using Dravik::Utils;

WeaponSocketLocked::WeaponSocketLocked(int index, std::string regularArt, std::string brokenArt,
                                       std::string lockedArt)
    : WeaponSocket(index, std::move(regularArt), std::move(brokenArt)), locked(std::move(lockedArt)) {
    // The firing code reads this flag too: it spares the weapon's durability and leaves the piece
    // on its merge cell.
    unlockable = true;
    art = locked;
}

bool WeaponSocketLocked::IsLocked() const {
    return unlockable && !unlocked;
}

double WeaponSocketLocked::EndTime() {
    return CUtils::GetActionTime(SLOT_ACTION);
}

// ---- Open time -------------------------------------------------------------------

void WeaponSocketLocked::ExtendOpenTime(float duration) {
    // Time that was left is kept; the new time goes on top of it.
    const double now = CUtils::GetCurrentTime();
    // With 30 seconds left and 60 added, the socket closes 90 seconds from now. A closing moment
    // in the past, or 0 for never opened, counts as no time left, so the same call gives 60.
    const float remaining = std::max(0.f, static_cast<float>(EndTime() - now));
    CUtils::SetActionTime(SLOT_ACTION, now + remaining + duration);
}

// Flag and closing moment belong together: an unlocked socket whose slot is not active is expired
// by the next Update.
void WeaponSocketLocked::UnlockSocket() {
    const HomeServices* home = HomeServices::instance;
    ExtendOpenTime(static_cast<float>(home ? home->bonusSocketDuration : 0));
    unlocked = true;
    art = regular;
}

// Moves the closing moment but leaves the unlocked flag and the picture alone.
void WeaponSocketLocked::AddSocketTime(float duration) {
    ExtendOpenTime(duration);
}

// ---- Life ------------------------------------------------------------------------

void WeaponSocketLocked::OnCreated() {
    WeaponSocket::OnCreated();
    auto& scene = GetScene();
    auto* pill = scene.Create<platform::Shape>(this, "time", platform::Shape::Form::RoundedRect,
                                               platform::Vec2{0.56f, 0.22f},
                                               platform::Color::Rgb(0x1c2035, 0.85f), 0.11f);
    pill->localPosition = {0, -0.36f, 0};
    pill->drawOrder = DRAW_ORDER + 5;
    timeText = scene.Create<platform::Label>(pill, "left", "", 0.17f, platform::Color::Rgb(0xffffff));
    timeText->bold = true;
    timeText->drawOrder = DRAW_ORDER + 6;
    // Hidden to match shownSeconds_, which starts at -1: while the socket is locked, ShowTimeLeft
    // returns early and never touches the pill.
    pill->SetActive(false);
}

void WeaponSocketLocked::ShowTimeLeft() {
    // Rounded up, so 118.2 seconds left show as 1:59 and 0:00 appears only when the time is over.
    // The value -1 stands for locked and hides the pill.
    const int seconds =
        unlocked ? std::max(0, static_cast<int>(std::ceil(EndTime() - CUtils::GetCurrentTime()))) : -1;
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    timeText->Parent()->SetActive(seconds >= 0);
    if (seconds >= 0) timeText->text = fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

void WeaponSocketLocked::Start() {
    if (!unlockable) return;
    if (Utils::IsSlotActive()) {
        unlocked = true;
        art = regular;
    } else {
        // Time that ran out while the game was closed: locked again, quietly.
        art = locked;
        // Returns at once when the socket is empty, so the locked picture has to be set before it.
        PickWeapon();
    }
}

void WeaponSocketLocked::Update(float) {
    // Expiring comes first, so the time display disappears in the same update.
    if (unlockable && unlocked && !Utils::IsSlotActive()) Expire();
    ShowTimeLeft();
}

void WeaponSocketLocked::Expire() {
    // Cleared before PickWeapon, which asks IsLocked for the picture to show.
    unlocked = false;
    art = locked;
    if (Weapon* weapon = socketWeapon.Get()) {
        if (ShootWeapon* copy = weapon->shootWeapon.Get()) copy->Return();
        // Adds half of the maximum, capped at the maximum: 40 of 100 becomes 90, and 70 becomes
        // 100.
        weapon->MaxOutDurability();
        PickWeapon();
    }
    if (Toast::instance) Toast::instance->ShowMessage(EXPIRED_MESSAGE, 2);
    Haptics::Warning();
}

// ---- Contents ----------------------------------------------------------------------

void WeaponSocketLocked::PlaceWeapon(Weapon* weapon) {
    if (IsLocked() || !IsEmpty() || !weapon) return;
    socketWeapon = weapon;
    art = regular;
    // Its weapon never wears, so there is no bar to show.
    if (ShootWeapon* copy = weapon->shootWeapon.Get()) copy->ShowDurabilityBar(false);
    SetShares(weapon->GetEarningPerSecond(), weapon->GetDamagePerSecond());
}

void WeaponSocketLocked::PickWeapon() {
    if (IsEmpty()) return;
    socketWeapon.Reset();
    // The weapon can leave because the time ran out or because it was dismantled while the socket
    // is open; in the second case the socket keeps its open look.
    art = IsLocked() ? locked : regular;
    SetShares(0, 0);
}

// ---- Taps ----------------------------------------------------------------------------

void WeaponSocketLocked::OnTapped() {
    HomeServices* home = HomeServices::instance;
    if (IsLocked() && IsEmpty()) {
        if (Utils::IsGuideDone() || Utils::GetLockedSocket()) {
            home->ShowUnlockSocketPanel();
            return;
        }
        // The guide's first tap opens it for free.
        Utils::SetLockedSocket();
        onFreeUnlock.Raise();
        UnlockSocket();
        return;
    }
    if (!IsLocked() && !IsEmpty()) home->ShowReloadPanel(socketWeapon.Get());
}

// ---- State dump ------------------------------------------------------------------------

nlohmann::json WeaponSocketLocked::Describe() const {
    // The base calls IsLocked virtually, so its "locked" entry already tells whether this socket
    // is open.
    nlohmann::json out = WeaponSocket::Describe();
    out["unlocked"] = unlocked;
    out["endTime"] = EndTime();
    return out;
}
